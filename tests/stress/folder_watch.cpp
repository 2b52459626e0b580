#include "tests/stress/folder_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace mivvo::testing {

FolderWatch::FolderWatch(const std::filesystem::path& folder) : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    if (fd_ >= 0) watch_ = inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO);
}

FolderWatch::~FolderWatch() {
    if (fd_ >= 0) close(fd_);
}

std::optional<FolderWatch::Event> FolderWatch::next(std::chrono::milliseconds timeout) {
    if (pending_.empty() && !read_events(timeout)) return std::nullopt;
    Event event = std::move(pending_.front());
    pending_.pop_front();
    return event;
}

bool FolderWatch::read_events(std::chrono::milliseconds timeout) {
    pollfd readable{fd_, POLLIN, 0};
    if (!watching() || poll(&readable, 1, static_cast<int>(timeout.count())) != 1) return false;
    alignas(inotify_event) char buffer[4096];
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    const auto seen = Clock::now();
    for (ssize_t at = 0; at < got;) {
        inotify_event header;
        std::memcpy(&header, buffer + at, sizeof header);
        const char* name = buffer + at + sizeof header;
        const std::string named = header.len > 0 ? std::string(name) : std::string();
        if (header.mask & IN_CREATE) pending_.push_back({Kind::created, named, seen});
        if (header.mask & IN_CLOSE_WRITE) pending_.push_back({Kind::written, named, seen});
        if (header.mask & IN_MOVED_TO) pending_.push_back({Kind::renamed_in, named, seen});
        at += static_cast<ssize_t>(sizeof header + header.len);
    }
    return !pending_.empty();
}

}  // namespace mivvo::testing
