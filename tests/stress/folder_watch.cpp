/*
 * Implements FolderWatch on Linux inotify: the constructor opens a non-blocking, close-on-exec
 * descriptor and watches the folder for creations, finished writes and renames into it. next hands
 * out queued events, calling read_events to poll and read more when the queue is empty.
 */
#include "tests/stress/folder_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace mivvo::testing {

FolderWatch::FolderWatch(const std::filesystem::path& folder) : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    if (fd_ >= 0) watch_ = inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO);
}

FolderWatch::~FolderWatch() {
    if (fd_ >= 0) close(fd_);
}

std::optional<FolderWatch::Event> FolderWatch::next(std::chrono::milliseconds timeout) {
    // A read may bring only events of no interest, such as the watch ending.
    const auto deadline = Clock::now() + timeout;
    while (pending_.empty()) {
        // Recomputed each round so all rounds together stay within the timeout. Rounding up keeps
        // a sub-millisecond remainder from becoming zero, and once past the deadline the poll gets
        // zero and returns at once.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (!read_events(std::max(left, std::chrono::milliseconds(0)))) return std::nullopt;
    }
    Event event = std::move(pending_.front());
    pending_.pop_front();
    return event;
}

bool FolderWatch::read_events(std::chrono::milliseconds timeout) {
    pollfd readable{fd_, POLLIN, 0};
    if (!watching() || poll(&readable, 1, static_cast<int>(timeout.count())) != 1) return false;
    alignas(inotify_event) char buffer[4096];
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got <= 0) return false;
    const auto seen = Clock::now();
    for (ssize_t at = 0; at < got;) {
        inotify_event header;
        // Records vary in length, so each header is copied out and the offset advances past it and
        // its len name bytes. One record with several flags gives several events, all stamped with
        // this read's time.
        std::memcpy(&header, buffer + at, sizeof header);
        if (header.mask & IN_CREATE) pending_.push_back({Kind::created, seen});
        if (header.mask & IN_CLOSE_WRITE) pending_.push_back({Kind::written, seen});
        if (header.mask & IN_MOVED_TO) pending_.push_back({Kind::renamed_in, seen});
        at += static_cast<ssize_t>(sizeof header + header.len);
    }
    return true;
}

}  // namespace mivvo::testing
