#pragma once

#include <functional>

namespace mivvo {

// The routine runs once, at the first end_program; registering again
// replaces a routine that has not run yet.
void register_end_routine(std::function<void()> routine);

// Runs the end routine (once, however often this is called) and ends the
// event loops with the exit code, so the program entry returns it.
void end_program(int exit_code);

}  // namespace mivvo
