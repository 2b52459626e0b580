#pragma once

#include <span>
#include <string_view>

namespace mivvo {

// A picture compiled into the program as the pixels its file decodes to,
// in the QImage format the decoder gave, every row 32-bit aligned.
struct EmbeddedPicture {
    std::string_view name;  // the file's path under assets/, e.g. "art/toolbar.bmp"
    int width;
    int height;
    int bytes_per_line;
    int format;  // a QImage::Format
    const char* pixels;
};

// Written at build time by embed_pictures (shell/CMakeLists.txt).
extern const std::span<const EmbeddedPicture> k_embedded_pictures;

}  // namespace mivvo
