#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mivvo {

// Lines in the transcript keep only the markup the chat-line template
// produces, and leave no element open behind them.
std::string restrict_line_markup(std::string_view line);

// The most tags one line keeps as markup; beyond them, tags show as text.
// The template's own lines hold under half as many: 32 of the template's,
// and at most 85 more in 255 bytes of text.
inline constexpr std::size_t k_max_line_tags = 256;

}  // namespace mivvo
