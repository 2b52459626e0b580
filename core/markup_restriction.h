#pragma once

#include <string>
#include <string_view>

namespace mivvo {

// Received lines keep only the markup the chat-line template produces.
std::string restrict_line_markup(std::string_view line);

}  // namespace mivvo
