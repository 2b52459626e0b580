#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace mivvo {

// A picture compiled into the program as the pixels its file decodes to,
// in the QImage format the decoder gave, every row 32-bit aligned: either
// every row, or only its distinct rows and for each row of the picture the
// distinct row it shows.
struct EmbeddedPicture {
    std::string_view name;  // the file's path under assets/, e.g. "art/toolbar.bmp"
    int width;
    int rows;  // the rows stored
    int bytes_per_line;
    int format;  // a QImage::Format
    const char* pixels;
    std::span<const std::uint16_t> sources;  // empty: every row stored in its place
};

// Written at build time by embed_pictures (shell/CMakeLists.txt).
extern const std::span<const EmbeddedPicture> k_embedded_pictures;

}  // namespace mivvo
