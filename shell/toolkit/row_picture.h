#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <span>

class QPainter;

namespace mivvo {

// A picture held as its distinct rows and, for each of its rows, the
// distinct row it shows. A window face has long stretches of identical rows
// (plain frames and panels), so it takes a fraction of the memory of its
// full pixels, and what reads it row by row (painting, cutting an outline)
// reads that much less. Neither the rows nor the row table are copied: a
// picture compiled into the program stays where it lies.
class RowPicture {
public:
    RowPicture() = default;
    // Every row its own.
    explicit RowPicture(QImage picture);
    // Row y shows row sources[y] of distinct_rows; a source out of range, or
    // a table shorter than the picture, gives a null picture.
    RowPicture(QImage distinct_rows, std::span<const std::uint16_t> sources);

    bool is_null() const { return rows_.isNull(); }
    QSize size() const;

    // The whole picture, every row in its place; the picture itself, not a
    // copy, when every row is its own.
    QImage to_image() const;

    // Draws the part of the picture inside the area, the picture's top-left
    // corner at the painter's origin.
    void draw(QPainter& painter, const QRect& area) const;

    // The pixels that are not of the colour, compared as opaque RGB, with the
    // picture's top-left corner at 0,0.
    QRegion region_without(QRgb colour) const;

private:
    int source_of(int y) const { return sources_.empty() ? y : sources_[static_cast<std::size_t>(y)]; }

    QImage rows_;
    std::span<const std::uint16_t> sources_;
};

}  // namespace mivvo
