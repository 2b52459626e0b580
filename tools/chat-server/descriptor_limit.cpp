/*
 * Raises the soft limit on open descriptors to the hard limit on POSIX systems and reports the
 * outcome as one log line; on Windows it does nothing and returns an empty line.
 */
#include "tools/chat-server/descriptor_limit.h"

#if !defined(_WIN32)
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#endif

namespace mivvo {

#if defined(_WIN32)

// Windows sets no such limit on sockets.
std::string raise_descriptor_limit() { return {}; }

#else

namespace {

std::string limit_text(rlim_t limit) {
    // RLIM_INFINITY means no limit, so it is put in words rather than printed as a number.
    return limit == RLIM_INFINITY ? std::string("any number of") : std::to_string(limit);
}

}  // namespace

std::string raise_descriptor_limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return std::string("descriptors: the limit is unknown: ") + std::strerror(errno);
    const std::string line = "descriptors: up to ";
    // The soft limit already equals the hard limit, so there is nothing to raise.
    if (limit.rlim_cur == limit.rlim_max) return line + limit_text(limit.rlim_cur) + " open at once";
    const rlim_t before = limit.rlim_cur;
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return line + limit_text(before) + " open at once (raising it to " + limit_text(limit.rlim_max) +
               " failed: " + std::strerror(errno) + ")";
    return line + limit_text(limit.rlim_cur) + " open at once (raised from " + limit_text(before) + ")";
}

#endif

}  // namespace mivvo
