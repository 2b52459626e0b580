#include "tools/chat-server/reply_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mivvo {
namespace {

// Steps: "count N" queues a count, "take" takes the oldest reply out, and
// anything else queues as a reply that is no count.
std::vector<std::string> run(const std::vector<std::string>& steps) {
    ReplyQueue queue;
    std::vector<std::string> taken;
    for (const std::string& step : steps) {
        if (step == "take")
            taken.push_back(queue.pop());
        else
            queue.push(step, step.starts_with("count"));
    }
    // What still waits leaves after the rest, and is all the queue counts.
    std::size_t waiting_bytes = 0;
    const std::size_t counted_bytes = queue.bytes();
    while (!queue.empty()) {
        taken.push_back(queue.pop());
        waiting_bytes += taken.back().size();
    }
    EXPECT_EQ(counted_bytes, waiting_bytes);
    EXPECT_EQ(queue.bytes(), 0u);
    return taken;
}

TEST(ReplyQueue, ANewerCountReplacesTheOneWaitingAndQueuesBehindWhatCameSince) {
    const struct {
        const char* name;
        std::vector<std::string> steps;
        std::vector<std::string> taken;
    } cases[] = {
        {"replies that are no count all wait, in order", {"a", "b", "c"}, {"a", "b", "c"}},
        {"of counts in a row only the newest waits", {"count 1", "count 2", "count 3"}, {"count 3"}},
        {"a departure stays before the count that follows it",
         {"count 3", "left", "count 2"},
         {"left", "count 2"}},
        {"the other replies keep their order around counts",
         {"a", "count 1", "b", "count 2", "c", "count 3"},
         {"a", "b", "c", "count 3"}},
        {"a count already taken is not replaced", {"count 1", "take", "count 2"}, {"count 1", "count 2"}},
        {"after a take, counts are replaced again",
         {"count 1", "a", "take", "count 2", "b", "count 3"},
         {"count 1", "a", "b", "count 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.steps), c.taken);
    }
}

}  // namespace
}  // namespace mivvo
