#pragma once

#include <string>
#include <string_view>

namespace mivvo {

// Every text the chat core handles is a GBK (code page 936) byte string.
// These two are the only way text crosses between GBK and UTF-8, so the
// whole program agrees on one mapping.

// Bytes that are not valid GBK each become U+FFFD; never fails.
std::string gbk_to_utf8(std::string_view gbk);

// Characters GBK cannot hold become "?"; invalid UTF-8 becomes "?" too.
std::string utf8_to_gbk(std::string_view utf8);

// Shorthand for the program's own fixed texts, which the sources hold in UTF-8.
inline std::string gbk(std::string_view utf8) { return utf8_to_gbk(utf8); }

}  // namespace mivvo
