#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mivvo {

// Text operations on GBK byte strings. Everything here compares bytes exactly
// and counts lengths in bytes, never in characters.

// Splits at every occurrence of the separator, left to right. Empty fields
// stay where they arise: "" gives {""}, "#$a#$" gives {"", "a", ""}.
// An empty separator gives the whole text as one field.
std::vector<std::string> split_text(std::string_view text, std::string_view separator);

enum class Occurrences { first, every };

// Replaces the first or every non-overlapping occurrence, searching left to
// right from the start. An empty search text matches nothing.
std::string replace_text(std::string_view text, std::string_view find, std::string_view with,
                         Occurrences which);

// Optional blanks (spaces or tabs), an optional sign, then the decimal digits
// that follow; whatever comes after them is ignored ("12a" gives 12), and a
// text that does not start that way gives 0. Values beyond the 64-bit range
// saturate instead of overflowing.
std::int64_t text_to_integer(std::string_view text);

inline std::size_t count_text_bytes(std::string_view text) { return text.size(); }

// Received bytes taken as a text: the bytes before the first zero byte.
std::string_view text_from_bytes(std::string_view bytes);

}  // namespace mivvo
