#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mivvo {

// Lines in the transcript keep only the markup the chat-line template
// produces, at the sizes the toolbar offers, leave no element open behind
// them, and are cut to a bounded length.
std::string restrict_line_markup(std::string_view line);

// The most tags one line keeps as markup; beyond them, tags show as text.
// The template's own lines hold under half as many: 32 of the template's,
// and at most 85 more in 255 bytes of text.
inline constexpr std::size_t k_max_line_tags = 256;

// The largest font size a line keeps, the largest the toolbar offers. A
// larger one is no tag of ours: it shows as text. A few lines of text at
// thousands of points are taller than the transcript view can lay out.
inline constexpr unsigned k_max_font_points = 48;

// The most bytes of a line that are read; the rest is dropped, at a
// character boundary, before anything else. What a line costs the view grows
// with its length; the longest line the template builds from 255 typed bytes
// is under 1.9 KB.
inline constexpr std::size_t k_max_line_bytes = 4096;

}  // namespace mivvo
