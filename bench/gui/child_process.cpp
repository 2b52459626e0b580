/*
 * Runs a child program with its standard output on a pipe, then reads that output in chunks or
 * line by line against a deadline, and reaps the child. When the pipe or the spawn fails, the
 * constructor leaves pid_ and output_ at -1. started(), wait() and stop() check pid_ for this. The
 * destructor stops a child that is still running and closes the read end. environment_with builds
 * a child's environment from this process's own, with the named variables replaced.
 */
#include "bench/gui/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace mivvo::bench {
namespace {

// The pointers point into strings, which must outlive the result and must not be resized. The
// trailing null ends the list, as the spawn call requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    int ends[2];
    // O_CLOEXEC keeps both pipe ends out of the child. The exception is the copy that dup2 puts on
    // its standard output, which has the flag cleared.
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> argv_strings = arguments;
    std::vector<std::string> env_strings = environment;
    const std::vector<char*> argv = pointers(argv_strings);
    const std::vector<char*> envp = pointers(env_strings);
    pid_t pid = 0;
    // posix_spawnp looks argv[0] up in PATH when it contains no slash.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (spawned != 0) {
        ::close(ends[0]);
        return;
    }
    pid_ = pid;
    output_ = ends[0];
}

ChildProcess::~ChildProcess() {
    stop();
    if (output_ >= 0) ::close(output_);
}

bool ChildProcess::read_output(std::string& into) {
    char buffer[256];
    // This is a single read of at most 256 bytes and blocks when nothing is there, so read_line
    // polls before calling it.
    const ssize_t got = ::read(output_, buffer, sizeof buffer);
    if (got <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
}

std::optional<std::string> ChildProcess::read_line(std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    // Bytes after the first newline stay in pending_ for the next call.
    while (pending_.find('\n') == std::string::npos) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        pollfd watched{output_, POLLIN, 0};
        // A deadline already passed, a poll timeout or a poll error each give nullopt. Text read
        // without a newline stays in pending_.
        if (left <= 0 || ::poll(&watched, 1, static_cast<int>(left)) <= 0) return std::nullopt;
        if (!read_output(pending_)) return std::nullopt;
    }
    const std::size_t end = pending_.find('\n');
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return line;
}

bool ChildProcess::wait() {
    if (pid_ <= 0) return false;
    int status = 0;
    const bool waited = ::waitpid(pid_, &status, 0) == pid_;
    // pid_ is cleared even when waitpid fails, so a second wait() or stop() returns at once.
    pid_ = -1;
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ChildProcess::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Waiting after SIGTERM reaps the child; the wait has no time limit.
    wait();
}

std::vector<std::string> environment_with(const std::vector<std::string>& overrides) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        bool replaced = false;
        // An override matches by the text before its first '='. For example, "HOME=x" drops this
        // process's own HOME entry.
        for (const std::string& o : overrides) replaced = replaced || o.substr(0, o.find('=')) == name;
        if (!replaced) result.push_back(variable);
    }
    // Overrides go last, in the order given.
    result.insert(result.end(), overrides.begin(), overrides.end());
    return result;
}

}  // namespace mivvo::bench
