#pragma once

#include <string>

namespace mivvo {

// Raises this process's soft limit on open descriptors to its hard limit,
// and says what the limit now is, as a line for the log. Each client holds
// one descriptor, and a soft limit of 1024 is a common default that a busy
// server reaches. Where there is no such limit to raise, the line is empty.
std::string raise_descriptor_limit();

}  // namespace mivvo
