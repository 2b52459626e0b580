#include <gtest/gtest.h>

#include <QColorDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "shell/toolkit/colour_picker.h"
#include "shell/toolkit/first_frame.h"
#include "shell/toolkit/icon_list.h"
#include "shell/toolkit/image_button.h"
#include "shell/toolkit/input_events.h"
#include "shell/toolkit/message_box.h"
#include "shell/toolkit/shaped_window.h"
#include "shell/toolkit/windows_colour.h"
#include "tests/shell/message_box_watcher.h"
#include "tests/shell/outline_count.h"
#include "tests/shell/qt_printers.h"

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

// Work kept off the window's coming up runs once, after its first frame.
TEST(FirstFrame, RunsTheRoutineOnceAfterTheFirstPaint) {
    class PaintLog final : public QWidget {
    public:
        QStringList* log = nullptr;

    protected:
        void paintEvent(QPaintEvent*) override { log->push_back(QStringLiteral("painted")); }
    };
    QStringList log;
    PaintLog window;
    window.log = &log;
    window.resize(60, 40);
    after_first_frame(window, [&log] { log.push_back(QStringLiteral("routine")); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.isEmpty());

    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(QStringLiteral("routine")); }));
    EXPECT_EQ(log.first(), QStringLiteral("painted"));
    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(log.count(QStringLiteral("routine")), 1);
}

TEST(ImageButton, DrawsThePictureOfItsState) {
    QList<QPixmap> pictures;
    for (QColor c : {Qt::red, Qt::green, Qt::blue}) {
        QPixmap p(10, 10);
        p.fill(c);
        pictures << p;
    }
    ImageButton two_state(ImageButton::Kind::two_state);
    two_state.set_pictures(pictures);
    EXPECT_EQ(two_state.current_picture(), 0);
    two_state.set_pressed(true);
    EXPECT_EQ(two_state.current_picture(), 2);
    two_state.set_pressed(false);
    EXPECT_EQ(two_state.current_picture(), 0);

    ImageButton plain(ImageButton::Kind::plain);
    plain.set_pictures(pictures.mid(0, 2));
    plain.setDown(true);
    EXPECT_EQ(plain.current_picture(), 1);
    plain.setDown(false);
    EXPECT_EQ(plain.current_picture(), 0);
    // A click does not press a two-state button: its owner decides.
    two_state.click();
    EXPECT_FALSE(two_state.is_pressed());
}

TEST(MessageBox, ShowsWindowsLineBreaksAndTheApplicationNameForNoTitle) {
    MessageBoxWatcher watcher;
    show_message_box(nullptr, QStringLiteral("a\r\nb\r\nc"), 0, std::nullopt);
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].text, QStringLiteral("a\nb\nc"));
    EXPECT_EQ(watcher.boxes[0].title, QStringLiteral("Mivvo"));
}

TEST(InputEvents, KeyDownCarriesTheKeyAndTheShiftState) {
    QWidget widget;
    KeyDownWatcher watcher(widget);
    QSignalSpy spy(&watcher, &KeyDownWatcher::key_down);
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code;
        int shift;
    };
    // clang-format on
    const std::vector<Case> cases = {
        {"S", Qt::Key_S, Qt::NoModifier, 83, 0},
        {"Alt+S", Qt::Key_S, Qt::AltModifier, 83, 4},
        {"Shift+Alt+C", Qt::Key_C, Qt::ShiftModifier | Qt::AltModifier, 67, 5},
        {"Ctrl+Alt+C", Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, 67, 6},
        {"Ctrl+Shift+Alt+7", Qt::Key_7, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, 55, 7},
        {"F1", Qt::Key_F1, Qt::NoModifier, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spy.clear();
        // The modifier keys go down first, each a key press of its own.
        QTest::keyClick(&widget, c.key, c.modifiers);
        ASSERT_GE(spy.size(), 1);
        EXPECT_EQ(spy.last()[0].toInt(), c.code);
        EXPECT_EQ(spy.last()[1].toInt(), c.shift);
    }
}

TEST(InputEvents, AltChordsReachTheControlWithoutTyping) {
    QPlainTextEdit edit;
    KeyDownWatcher watcher(edit);
    QSignalSpy spy(&watcher, &KeyDownWatcher::key_down);
    QTest::keyClick(&edit, Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(&edit, Qt::Key_S, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(edit.toPlainText(), QString());
    QTest::keyClick(&edit, Qt::Key_S);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("s"));

    const auto reported = spy.size();
    edit.setEnabled(false);
    QTest::keyClick(&edit, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(spy.size(), reported) << "a disabled control takes no keys";
}

TEST(IconList, InsertsAtThePositionWithThePictureOfTheImageIndex) {
    QImage strip(72, 24, QImage::Format_ARGB32);
    QPainter painter(&strip);
    painter.fillRect(0, 0, 24, 24, Qt::red);
    painter.fillRect(24, 0, 24, 24, Qt::green);
    painter.fillRect(48, 0, 24, 24, Qt::blue);
    painter.end();
    IconList list;
    list.set_image_list(strip, QSize(24, 24));
    EXPECT_EQ(list.image_count(), 3);
    list.insert_item(-1, "b", 1);
    list.insert_item(0, "a", 0);
    list.insert_item(99, "c", 2);
    list.insert_item(-1, "none", 7);
    EXPECT_EQ(list.item_caption(0), QStringLiteral("a"));
    EXPECT_EQ(list.item_caption(1), QStringLiteral("b"));
    EXPECT_EQ(list.item_caption(2), QStringLiteral("c"));
    EXPECT_EQ(list.item_caption(4), QString());
    EXPECT_EQ(list.item(1)->icon().pixmap(24, 24).toImage().pixelColor(3, 3), QColor(Qt::green));
    EXPECT_TRUE(list.item(3)->icon().isNull());
}

TEST(IconList, ReportsMovesInItsOwnCoordinatesAlsoOutsideWhileCaptured) {
    QWidget top;
    top.resize(300, 300);
    IconList list(&top);
    list.setGeometry(50, 60, 100, 80);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    QSignalSpy moves(&list, &IconList::mouse_moved);
    const QPoint offset = list.mouse_target()->mapTo(&list, QPoint(0, 0));
    QTest::mouseMove(list.mouse_target(), QPoint(10, 10));
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(QPoint(moves[0][0].toInt(), moves[0][1].toInt()), QPoint(10, 10) + offset);

    capture_mouse(*list.mouse_target());
    QTest::mouseMove(&top, QPoint(5, 5));
    ASSERT_EQ(moves.size(), 2);
    EXPECT_EQ(QPoint(moves[1][0].toInt(), moves[1][1].toInt()), QPoint(-45, -55));
    release_mouse();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    QTest::mouseMove(&top, QPoint(6, 6));
    EXPECT_EQ(moves.size(), 2);
}

TEST(ColourPicker, ReportsTheAcceptedColourAsAWindowsValue) {
    ColourPicker picker;
    QSignalSpy chosen(&picker, &ColourPicker::colour_chosen);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(QColor(103, 154, 218));
        dialog->accept();
    });
    picker.click();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].value<std::uint32_t>(), 0xDA9A67u);
    EXPECT_EQ(picker.colour(), 0xDA9A67u);

    // A cancelled dialog keeps the colour and reports nothing.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    picker.click();
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_EQ(picker.colour(), 0xDA9A67u);
}

TEST(WindowsColour, RedIsTheLowestByte) {
    EXPECT_EQ(colour_from_windows(0xDA9A67), QColor(103, 154, 218));
    EXPECT_EQ(windows_colour(QColor(255, 0, 0)), 0x0000FFu);
    EXPECT_EQ(windows_colour(colour_from_windows(0x123456)), 0x123456u);
}

}  // namespace
}  // namespace mivvo::testing
