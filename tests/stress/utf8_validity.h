#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace mivvo::testing {

// Where the first byte that breaks well-formed UTF-8 stands (no overlong
// forms, no surrogates, nothing above U+10FFFF, no cut-off sequence), or
// nothing when the whole text is well formed.
std::optional<std::size_t> first_invalid_utf8(std::string_view text);

// The number of code points in well-formed UTF-8.
std::size_t count_code_points(std::string_view utf8);

}  // namespace mivvo::testing
