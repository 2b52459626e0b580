#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>

namespace mivvo::testing {

struct OutlineCount {
    int left_out = 0;            // window pixels outside the outline
    int of_colour_left_out = 0;  // of those, picture pixels of the colour
};

// Counts, pixel by pixel, what an outline leaves out of a window with the
// picture laid on from its top-left corner.
inline OutlineCount count_outline(const QRegion& outline, QSize window, const QImage& picture, QRgb colour) {
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    OutlineCount count;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x) {
            if (outline.contains(QPoint(x, y))) continue;
            ++count.left_out;
            if (pixels.valid(x, y) && pixels.pixel(x, y) == colour) ++count.of_colour_left_out;
        }
    return count;
}

}  // namespace mivvo::testing
