/*
 * Holds a picture as its distinct rows plus a table naming, for each shown row, the distinct row
 * it repeats. Every member goes through source_of, which maps a shown row to its stored row, or to
 * itself when the table is empty. draw and region_without both join neighbouring rows into single
 * pieces, so the work follows the number of stretches, not the height.
 */
#include "shell/toolkit/row_picture.h"

#include <QPainter>
#include <algorithm>
#include <vector>

namespace mivvo {
namespace {

// The runs of pixels not of the colour in one row, as [begin, end) columns.
using Runs = std::vector<std::pair<int, int>>;

// Alpha is forced opaque before the comparison, so the colour must already carry full alpha.
// Example: width 5 with pixels C,a,a,C,b gives the runs {1,3} and {4,5}.
Runs runs_without(const QRgb* row, int width, QRgb colour) {
    Runs runs;
    for (int x = 0; x < width;) {
        while (x < width && (row[x] | 0xFF000000u) == colour) ++x;
        const int begin = x;
        while (x < width && (row[x] | 0xFF000000u) != colour) ++x;
        if (x > begin) runs.emplace_back(begin, x);
    }
    return runs;
}

}  // namespace

RowPicture::RowPicture(QImage picture) : rows_(std::move(picture)) {}

RowPicture::RowPicture(QImage distinct_rows, std::span<const std::uint16_t> sources)
    : rows_(std::move(distinct_rows)), sources_(sources) {
    const bool whole =
        !sources_.empty() && std::all_of(sources_.begin(), sources_.end(),
                                         [this](auto source) { return source < rows_.height(); });
    // Assigning a default object leaves both rows_ and sources_ empty, so is_null then holds.
    if (!whole) *this = RowPicture();
}

QSize RowPicture::size() const {
    if (is_null()) return {};
    return {rows_.width(), sources_.empty() ? rows_.height() : static_cast<int>(sources_.size())};
}

QImage RowPicture::to_image() const {
    if (sources_.empty()) return rows_;
    QImage picture(size(), rows_.format());
    picture.setColorTable(rows_.colorTable());
    for (int y = 0; y < picture.height(); ++y)
        std::copy_n(rows_.constScanLine(source_of(y)), rows_.bytesPerLine(), picture.scanLine(y));
    return picture;
}

void RowPicture::draw(QPainter& painter, const QRect& area) const {
    const QRect part = area & QRect(QPoint(0, 0), size());
    // Rows whose sources follow each other go in one piece.
    for (int y = part.top(); y <= part.bottom();) {
        int end = y + 1;
        while (end <= part.bottom() && source_of(end) == source_of(y) + (end - y)) ++end;
        const QRect target(part.left(), y, part.width(), end - y);
        painter.drawImage(target, rows_, target.translated(0, source_of(y) - y));
        y = end;
    }
}

QRegion RowPicture::region_without(QRgb colour) const {
    if (is_null()) return {};
    const QImage pixels = rows_.convertToFormat(QImage::Format_RGB32);
    colour |= 0xFF000000u;
    // Runs are found once per stored row, not per shown row, and are indexed by source below.
    std::vector<Runs> distinct(static_cast<std::size_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y)
        distinct[static_cast<std::size_t>(y)] =
            runs_without(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), pixels.width(), colour);
    // One band for each stretch of rows with the same runs, as QRegion keeps
    // them itself.
    std::vector<QRect> bands;
    const int height = size().height();
    for (int y = 0; y < height;) {
        const Runs& runs = distinct[static_cast<std::size_t>(source_of(y))];
        int end = y + 1;
        while (end < height && distinct[static_cast<std::size_t>(source_of(end))] == runs) ++end;
        // Bands are pushed top to bottom, and each band's runs left to right.
        for (const auto& [begin, stop] : runs) bands.emplace_back(begin, y, stop - begin, end - y);
        y = end;
    }
    QRegion region;
    region.setRects(bands.data(), static_cast<int>(bands.size()));
    return region;
}

}  // namespace mivvo
