#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace mivvo::bench {

// A program started with its standard output on a pipe and its standard
// error thrown away (Qt's notes on the environment would fill the table's
// terminal; a child that fails is run by hand to see why).
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The read end of its standard output.
    int output_fd() const { return output_; }
    // Reads what is there; false at the end of the output.
    bool read_output(std::string& into);
    // The next line of output, waiting at most until the deadline.
    std::optional<std::string> read_line(std::chrono::steady_clock::time_point deadline);
    // Waits for it to end; true when it ended with exit code 0.
    bool wait();
    // Asks it to end (SIGTERM) and waits.
    void stop();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
};

// The environment of this process with the given variables set ("NAME=value").
std::vector<std::string> environment_with(const std::vector<std::string>& overrides);

}  // namespace mivvo::bench
