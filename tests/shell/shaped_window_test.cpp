#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "shell/toolkit/shaped_window.h"
#include "tests/shell/outline_count.h"
#include "tests/shell/qt_printers.h"
#include "tests/support/event_deadline.h"

namespace mivvo::testing {
namespace {

constexpr QRgb k_magenta = 0xFFFF00FF;

// A 688 x 588 picture whose corners are rounded off by magenta runs of the
// given lengths, row by row from the outer edge.
QImage rounded_picture(const std::vector<int>& top_left, const std::vector<int>& top_right,
                       const std::vector<int>& bottom_left, const std::vector<int>& bottom_right) {
    QImage picture(688, 588, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const int w = picture.width(), h = picture.height();
    for (int row = 0; row < 6; ++row) {
        for (int x = 0; x < top_left[row]; ++x) picture.setPixel(x, row, k_magenta);
        for (int x = 0; x < top_right[row]; ++x) picture.setPixel(w - 1 - x, row, k_magenta);
        for (int x = 0; x < bottom_left[row]; ++x) picture.setPixel(x, h - 1 - row, k_magenta);
        for (int x = 0; x < bottom_right[row]; ++x) picture.setPixel(w - 1 - x, h - 1 - row, k_magenta);
    }
    return picture;
}

TEST(ShapedWindow, OutlineLeavesOutTheCornersAndEverythingBeyondThePicture) {
    const QImage picture =
        rounded_picture({8, 5, 4, 3, 2, 1}, {7, 5, 4, 3, 2, 1}, {8, 6, 4, 3, 2, 1}, {8, 6, 4, 3, 2, 1});
    ShapedWindow window;
    window.resize(689, 588);
    window.set_background_picture(RowPicture(picture));
    window.shape_window_from_picture(window.background_picture(), 0xFF00FF);
    const QRegion mask = window.mask();
    const OutlineCount count = count_outline(mask, QSize(689, 588), picture, k_magenta);
    EXPECT_EQ(count.of_colour_left_out, 93);
    EXPECT_EQ(count.left_out, 93 + 588);
    EXPECT_FALSE(mask.contains(QPoint(688, 300)));
    EXPECT_TRUE(mask.contains(QPoint(687, 300)));
    EXPECT_TRUE(mask.contains(QPoint(8, 0)));
}

// A paint region of several rectangles (the outline, less the controls that
// paint themselves) gets the picture in every one of them and nothing beyond.
TEST(ShapedWindow, DrawsThePictureInEveryRectangleOfThePaintRegion) {
    QImage picture(90, 80, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 2, y * 3, (x + y) % 256));
    ShapedWindow window;
    window.resize(100, 80);
    window.set_background_picture(RowPicture(picture));
    const QRegion region = QRegion(0, 0, 90, 30) + QRegion(0, 50, 40, 30) + QRegion(60, 35, 30, 45);
    ASSERT_GT(region.rectCount(), 2);
    QImage shown(100, 80, QImage::Format_RGB32);
    shown.fill(Qt::black);
    window.render(&shown, QPoint(), region, QWidget::DrawChildren);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_EQ(shown.pixel(x, y), region.contains(QPoint(x, y)) ? picture.pixel(x, y) : qRgb(0, 0, 0))
                << x << "," << y;
}

TEST(ShapedWindow, NoPictureLeavesTheOutlineWhole) {
    ShapedWindow window;
    window.resize(100, 100);
    window.shape_window_from_picture(RowPicture(), 0xFF00FF);
    EXPECT_TRUE(window.mask().isEmpty());
}

// A window shrunk to nothing is off the screen; an activation that arrives
// then was asked for before and is not reported.
TEST(ShapedWindow, ReportsActivationOnlyWhileItHasASize) {
    ShapedWindow window;
    window.resize(100, 100);
    window.show();
    QSignalSpy activated(&window, &ShapedWindow::activated);
    struct Case {
        const char* name;
        QSize size;
        bool reported;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"shown", {100, 100}, true}, {"no height", {100, 0}, false}, {"shrunk", {0, 0}, false}, {"back", {100, 100}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        activated.clear();
        window.resize(c.size);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&window, &activate);
        EXPECT_EQ(activated.size(), c.reported ? 1 : 0);
        EXPECT_TRUE(window.isVisible());
    }
}

// A press and a drag on the window's own background hand the drag to the
// window system; on a control (also one that passes presses on) or without
// a drag, nothing moves.
TEST(ShapedWindow, DragOnTheBackgroundStartsTheSystemMove) {
    ShapedWindow window;
    window.setGeometry(50, 50, 300, 200);
    QLabel label(QStringLiteral("状态"), &window);
    label.setGeometry(10, 100, 100, 30);
    QPushButton disabled(&window);
    disabled.setGeometry(150, 100, 60, 30);
    disabled.setEnabled(false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, k_event_deadline_ms));
    int system_moves = 0;
    bool system_takes_it = true;
    window.set_system_move([&] { return ++system_moves, system_takes_it; });
    QWindow* pointer = window.windowHandle();
    const int far = 30;
    struct Case {
        const char* name;
        QPoint press;
        Qt::MouseButton button;
        QPoint drag;
        int system_moves;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"background", {20, 20}, Qt::LeftButton, {far, 5}, 1},
        {"background, upwards", {250, 180}, Qt::LeftButton, {-3, -far}, 1},
        {"a pixel", {20, 20}, Qt::LeftButton, {1, 0}, 1},
        {"click on the background", {20, 20}, Qt::LeftButton, {0, 0}, 0},
        {"right button", {20, 20}, Qt::RightButton, {far, far}, 0},
        {"label", {20, 110}, Qt::LeftButton, {far, far}, 0},
        {"disabled button", {160, 110}, Qt::LeftButton, {far, far}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system_moves = 0;
        QTest::mousePress(pointer, c.button, {}, c.press);
        QTest::mouseMove(pointer, c.press + c.drag);
        QTest::mouseMove(pointer, c.press + c.drag * 2);
        QTest::mouseRelease(pointer, c.button, {}, c.press + c.drag * 2);
        EXPECT_EQ(system_moves, c.system_moves);
        EXPECT_EQ(window.pos(), QPoint(50, 50));
    }

    // Where the window system has no move of its own, the window follows,
    // keeping the pointer where it was grabbed.
    system_takes_it = false;
    system_moves = 0;
    QTest::mousePress(pointer, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(pointer, QPoint(20 + far, 20 + 7));
    EXPECT_EQ(window.pos(), QPoint(50 + far, 50 + 7));
    QTest::mouseMove(pointer, QPoint(20 - 5, 20));  // the window has moved under it
    EXPECT_EQ(window.pos(), QPoint(50 + far - 5, 50 + 7));
    QTest::mouseRelease(pointer, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(system_moves, 1) << "asked once per drag";
}

}  // namespace
}  // namespace mivvo::testing
