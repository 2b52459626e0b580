/*
 * Tests RowPicture, used here both over a whole image and as a table of distinct rows plus one
 * index per shown row. picture_of builds small pictures from runs of colour, and shared_rows folds
 * repeated rows into such a table. qt_region_without cuts the reference outline through Qt's own
 * mask path. The tests check that the table gives back the whole picture, that region_without
 * covers the same pixels as Qt's outline, that draw paints only the area asked for, and that bad
 * tables give a null picture.
 */
#include "shell/toolkit/row_picture.h"

#include <gtest/gtest.h>

#include <QBitmap>
#include <QPainter>
#include <cstdint>
#include <vector>

#include "tests/shell/qt_printers.h"

namespace mivvo::testing {
namespace {

constexpr QRgb k_magenta = 0xFFFF00FF;

// A picture of the given rows, each a list of runs of one colour.
QImage picture_of(QImage::Format format, const std::vector<std::vector<std::pair<int, QRgb>>>& rows) {
    // The width comes from the first row's runs, so rows must not be empty and every row's run
    // lengths must add up to the same width.
    int width = 0;
    for (const auto& run : rows.front()) width += run.first;
    QImage picture(width, static_cast<int>(rows.size()), format);
    for (int y = 0; y < picture.height(); ++y) {
        int x = 0;
        // Runs are painted left to right. For {3 magenta, 4 white, 2 magenta}, x 0–2 is magenta,
        // 3–6 is white and 7–8 is magenta.
        for (const auto& [length, colour] : rows[static_cast<std::size_t>(y)])
            for (int i = 0; i < length; ++i) picture.setPixel(x++, y, colour);
    }
    return picture;
}

// The distinct rows of a picture, in their first order, and each row's one.
struct Shared {
    QImage rows;
    std::vector<std::uint16_t> sources;
};

// Compares each row, as a one-pixel-high copy, with the distinct rows found so far. A match reuses
// that row's index; otherwise the row becomes a new distinct row. For the rounded-corners case
// this gives sources {0,1,2,3,2,3,4} and a table of 5 rows.
Shared shared_rows(const QImage& picture) {
    std::vector<int> firsts;
    Shared shared;
    for (int y = 0; y < picture.height(); ++y) {
        std::size_t found = 0;
        while (found < firsts.size() &&
               picture.copy(0, firsts[found], picture.width(), 1) != picture.copy(0, y, picture.width(), 1))
            ++found;
        // found reaches firsts.size() only when no earlier row matched.
        if (found == firsts.size()) firsts.push_back(y);
        shared.sources.push_back(static_cast<std::uint16_t>(found));
    }
    // Distinct rows are copied in first-seen order, so index i in sources names row firsts[i] of
    // the original and the table keeps the original's format.
    shared.rows = QImage(picture.width(), static_cast<int>(firsts.size()), picture.format());
    for (std::size_t i = 0; i < firsts.size(); ++i)
        for (int x = 0; x < picture.width(); ++x)
            shared.rows.setPixel(x, static_cast<int>(i), picture.pixel(x, firsts[i]));
    return shared;
}

// The outline as Qt computes it from a mask bitmap of the colour.
QRegion qt_region_without(const QImage& picture, QRgb colour) {
    // Converting to RGB32 gives every pixel full alpha. A magenta with zero alpha then reads as
    // k_magenta in createMaskFromColor's exact match.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    return QRegion(QBitmap::fromImage(pixels.createMaskFromColor(colour, Qt::MaskInColor)));
}

struct Case {
    const char* name;
    QImage picture;
};

// Every case repeats at least one row, so shared_rows always returns fewer rows than the picture.
// The first test relies on this.
std::vector<Case> cases() {
    const QRgb white = qRgb(255, 255, 255), blue = qRgb(20, 40, 200);
    // Same red, green and blue as k_magenta but zero alpha, so its QRgb value differs from
    // k_magenta.
    const QRgb clear_magenta = qRgba(255, 0, 255, 0);
    return {
        {"rounded corners", picture_of(QImage::Format_RGB32, {{{3, k_magenta}, {4, white}, {2, k_magenta}},
                                                              {{1, k_magenta}, {7, white}, {1, k_magenta}},
                                                              {{9, white}},
                                                              {{1, blue}, {7, white}, {1, blue}},
                                                              {{9, white}},
                                                              {{1, blue}, {7, white}, {1, blue}},
                                                              {{2, k_magenta}, {5, white}, {2, k_magenta}}})},
        {"holes inside a row",
         picture_of(QImage::Format_RGB32, {{{2, white}, {1, k_magenta}, {2, blue}, {1, k_magenta}},
                                           {{2, white}, {1, k_magenta}, {2, blue}, {1, k_magenta}},
                                           {{6, k_magenta}}})},
        {"all of the colour", picture_of(QImage::Format_RGB32, {{{4, k_magenta}}, {{4, k_magenta}}})},
        {"none of the colour", picture_of(QImage::Format_RGB32, {{{4, blue}}, {{4, white}}, {{4, blue}}})},
        {"colour with alpha counts as opaque",
         picture_of(QImage::Format_ARGB32,
                    {{{2, clear_magenta}, {3, blue}}, {{5, blue}}, {{2, clear_magenta}, {3, blue}}})},
    };
}

TEST(RowPicture, SharedRowsGiveTheWholePictureBack) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Shared shared = shared_rows(c.picture);
        const RowPicture picture(shared.rows, shared.sources);
        // Fails if folding did not shrink the table, which each case's repeated rows guarantee.
        EXPECT_LT(shared.rows.height(), c.picture.height());
        EXPECT_EQ(picture.size(), c.picture.size());
        // Compared with the original, format included, since shared_rows keeps the original
        // format.
        EXPECT_EQ(picture.to_image(), c.picture);
        // Every row its own: the picture itself, not a copy.
        EXPECT_EQ(RowPicture(c.picture).to_image().constBits(), c.picture.constBits());
    }
}

TEST(RowPicture, CutsTheOutlineQtCutsFromTheSamePixels) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Shared shared = shared_rows(c.picture);
        const QRegion expected = qt_region_without(c.picture, k_magenta);
        // The same pixels, however the rectangles are cut.
        for (const QRegion& region : {RowPicture(c.picture).region_without(k_magenta),
                                      RowPicture(shared.rows, shared.sources).region_without(k_magenta)})
            EXPECT_TRUE(region.xored(expected).isEmpty())
                << ::testing::PrintToString(region) << " against " << ::testing::PrintToString(expected);
    }
}

TEST(RowPicture, DrawsOnlyTheAreaAskedFor) {
    // The rounded-corners case, 9 by 7 pixels.
    const QImage whole = cases().front().picture;
    const Shared shared = shared_rows(whole);
    const RowPicture picture(shared.rows, shared.sources);
    for (const QRect area :
         {QRect(0, 0, 9, 7), QRect(2, 1, 5, 4), QRect(-3, 5, 20, 9), QRect(20, 20, 5, 5)}) {
        // Traced by y, which differs for each of the four areas.
        SCOPED_TRACE(area.y());
        // The canvas is larger than the picture, so anything drawn beyond the picture would show
        // against the black.
        QImage drawn(12, 10, QImage::Format_RGB32);
        drawn.fill(Qt::black);
        {
            // The painter lives in its own scope, so it ends before the pixels are read.
            QPainter painter(&drawn);
            picture.draw(painter, area);
        }
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                // A pixel must come from the picture only where the area and the picture's
                // rectangle overlap; everywhere else it stays black.
                const bool inside = area.contains(x, y) && whole.rect().contains(x, y);
                ASSERT_EQ(drawn.pixel(x, y), inside ? whole.pixel(x, y) : qRgb(0, 0, 0)) << x << "," << y;
            }
    }
}

TEST(RowPicture, ARowTableThatDoesNotFitGivesANullPicture) {
    const QImage rows = picture_of(QImage::Format_RGB32, {{{2, k_magenta}}, {{2, k_magenta}}});
    // Index 2 points past a table that has only rows 0 and 1.
    const std::vector<std::uint16_t> beyond = {0, 2, 1};
    EXPECT_TRUE(RowPicture(rows, beyond).is_null());
    // An empty index list is null as well.
    EXPECT_TRUE(RowPicture(rows, {}).is_null());
    // A default-constructed picture gives an empty outline and a null image.
    EXPECT_TRUE(RowPicture().region_without(k_magenta).isEmpty());
    EXPECT_TRUE(RowPicture().to_image().isNull());
}

}  // namespace
}  // namespace mivvo::testing
