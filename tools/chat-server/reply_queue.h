#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace mivvo {

// The replies waiting for their turn to go to one client, oldest first.
// A count only says how many are online now, so a newer one makes a waiting
// one worthless: that one is dropped and the newer one queues at the end,
// behind whatever came since, so a partner's departure still arrives before
// the count that follows it. However many clients come and go, a client
// waits for at most one count, and a paired line behind it at most one gap.
class ReplyQueue {
public:
    void push(std::string reply, bool is_count);
    // The oldest reply, taken out of the queue, which must not be empty.
    std::string pop();
    bool empty() const { return waiting_.empty(); }
    // What the waiting replies hold, for the bound on what one client may
    // have waiting.
    std::size_t bytes() const { return bytes_; }

private:
    struct Waiting {
        std::string reply;
        bool is_count;
    };
    std::deque<Waiting> waiting_;
    std::size_t bytes_ = 0;
};

}  // namespace mivvo
