/*
 * Keeps one client's waiting replies in order, together with their total size, so the server can
 * bound what each client holds.
 */
#include "tools/chat-server/reply_queue.h"

#include <algorithm>
#include <utility>

namespace mivvo {

void ReplyQueue::push(std::string reply, bool is_count) {
    // At most one count can be waiting, so at most one older count is found and dropped.
    if (is_count) {
        const auto older =
            std::find_if(waiting_.begin(), waiting_.end(), [](const Waiting& w) { return w.is_count; });
        if (older != waiting_.end()) {
            bytes_ -= older->reply.size();
            waiting_.erase(older);
        }
    }
    bytes_ += reply.size();
    waiting_.push_back({std::move(reply), is_count});
}

std::string ReplyQueue::pop() {
    std::string reply = std::move(waiting_.front().reply);
    waiting_.pop_front();
    bytes_ -= reply.size();
    return reply;
}

}  // namespace mivvo
