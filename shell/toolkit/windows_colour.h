#pragma once

#include <QColor>
#include <cstdint>

namespace mivvo {

// Colours travel through the program as Windows colour values 0x00BBGGRR:
// red in the lowest byte.
inline QColor colour_from_windows(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

inline std::uint32_t windows_colour(const QColor& colour) {
    return static_cast<std::uint32_t>(colour.red()) | static_cast<std::uint32_t>(colour.green()) << 8 |
           static_cast<std::uint32_t>(colour.blue()) << 16;
}

}  // namespace mivvo
