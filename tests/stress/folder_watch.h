#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>

namespace mivvo::testing {

// The files created in a folder, closed after writing and renamed into it,
// in the order that happened, each with the moment this process learnt of
// it. The kernel queues each event inside the call that caused it, so once a
// writer is gone every step it took is there to read.
class FolderWatch {
public:
    using Clock = std::chrono::steady_clock;
    enum class Kind { created, written, renamed_in };
    struct Event {
        Kind kind;
        Clock::time_point seen;
    };

    explicit FolderWatch(const std::filesystem::path& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool watching() const { return watch_ >= 0; }
    // The next event, waiting at most `timeout` for it.
    std::optional<Event> next(std::chrono::milliseconds timeout);
    // The next event if one is there already.
    std::optional<Event> next_if_any() { return next(std::chrono::milliseconds(0)); }

private:
    // Waits at most `timeout` for events and reads those there; false when
    // none came.
    bool read_events(std::chrono::milliseconds timeout);

    int fd_;
    int watch_ = -1;
    std::deque<Event> pending_;
};

}  // namespace mivvo::testing
