#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/event_deadline.h"

namespace mivvo::testing {

// Ends the test process, with a message, when what it watches has not ended
// by the deadline: work that never ends holds the thread the test runs on,
// so nothing in the test itself could notice. Ended when it goes out of
// scope.
class Watchdog {
public:
    explicit Watchdog(std::string what, std::chrono::milliseconds deadline = k_event_deadline)
        : thread_([this, what = std::move(what), deadline] {
              std::unique_lock lock(mutex_);
              if (ended_.wait_for(lock, deadline, [this] { return done_; })) return;
              std::fprintf(stderr, "%s did not end within %lld ms\n", what.c_str(),
                           static_cast<long long>(deadline.count()));
              std::fflush(stderr);
              std::_Exit(EXIT_FAILURE);
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    // Last, so that it starts once the rest is there.
    std::thread thread_;
};

}  // namespace mivvo::testing
