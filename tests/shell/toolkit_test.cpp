/*
 * Checks the shell's Qt widgets and helpers under GoogleTest: running work after a window's first
 * paint, picture buttons, message boxes, key and mouse reporting, an icon list cut from an image
 * strip, the colour picker, loading translations, and packing a QColor into an integer colour
 * value. Each test builds its widgets on the stack and drives them with QTest input or direct
 * calls, so the order of steps inside a test matters. Modal dialogs are answered from a zero-delay
 * QTimer, because the call that opens one does not return until it closes. Every wait on the event
 * loop is bounded by k_event_deadline_ms.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include "shell/toolkit/colour_picker.h"
#include "shell/toolkit/first_frame.h"
#include "shell/toolkit/icon_list.h"
#include "shell/toolkit/image_button.h"
#include "shell/toolkit/input_events.h"
#include "shell/toolkit/message_box.h"
#include "shell/toolkit/translations.h"
#include "shell/toolkit/windows_colour.h"
#include "tests/shell/event_log.h"
#include "tests/shell/message_box_watcher.h"
#include "tests/shell/qt_printers.h"
#include "tests/support/event_deadline.h"

namespace mivvo::testing {
namespace {

// Work kept off the window's coming up runs once, after its first frame.
TEST(FirstFrame, RunsTheRoutineOnceAfterTheFirstPaint) {
    // Appends "painted" on each paint, so the shared list shows whether the routine ran before or
    // after a frame.
    class PaintLog final : public QWidget {
    public:
        // Must point at the test's list before the widget can paint, because paintEvent writes
        // through it.
        QStringList* log = nullptr;

    protected:
        void paintEvent(QPaintEvent*) override { log->push_back(QStringLiteral("painted")); }
    };
    QStringList log;
    PaintLog window;
    window.log = &log;
    window.resize(60, 40);
    // Registered while the window is hidden: processing events here must leave the log empty,
    // which shows the routine waits for a frame and not just for the event loop.
    after_first_frame(window, [&log] { log.push_back(QStringLiteral("routine")); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.isEmpty());

    window.show();
    // qWaitFor spins the event loop until the routine is logged or the deadline passes; the ASSERT
    // ends the test if it never runs.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return log.contains(QStringLiteral("routine")); }, k_event_deadline_ms));
    // The paint being logged first proves the routine came after the first frame.
    EXPECT_EQ(log.first(), QStringLiteral("painted"));
    // A forced second paint must not bring the routine back, so exactly one "routine" entry is
    // expected.
    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(log.count(QStringLiteral("routine")), 1);
}

TEST(ImageButton, DrawsThePictureOfItsState) {
    QList<QPixmap> pictures;
    // Three solid pictures at indexes 0, 1 and 2 (red, green, blue), so the index reported tells
    // which picture is drawn.
    for (QColor c : {Qt::red, Qt::green, Qt::blue}) {
        QPixmap p(10, 10);
        p.fill(c);
        pictures << p;
    }
    // A two-state button shows index 0 released and index 2 pressed, as the expectations below
    // trace.
    ImageButton two_state(ImageButton::Kind::two_state);
    two_state.set_pictures(pictures);
    EXPECT_EQ(two_state.current_picture(), 0);
    two_state.set_pressed(true);
    EXPECT_EQ(two_state.current_picture(), 2);
    two_state.set_pressed(false);
    EXPECT_EQ(two_state.current_picture(), 0);

    ImageButton plain(ImageButton::Kind::plain);
    // The plain button gets only the first two pictures: down shows index 1, up shows index 0.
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
    // The text carries "\r\n" breaks and no title (nullopt); the box must show "\n" breaks and use
    // the application name as its title.
    show_message_box(nullptr, QStringLiteral("a\r\nb\r\nc"), 0, std::nullopt);
    // Exactly one box is recorded, so the call shows a single box and no other.
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].text, QStringLiteral("a\nb\nc"));
    EXPECT_EQ(watcher.boxes[0].title, QStringLiteral("Mivvo"));
}

TEST(InputEvents, KeyDownCarriesTheKeyAndTheShiftState) {
    QWidget widget;
    KeyDownWatcher watcher(widget);
    QSignalSpy spy(&watcher, &KeyDownWatcher::key_down);
    // Each case is a key, its modifiers, and the code and shift state the watcher must report.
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
        // Cleared per case, so size() and last() refer only to this key click.
        spy.clear();
        // The modifier keys go down first, each a key press of its own.
        QTest::keyClick(&widget, c.key, c.modifiers);
        // More than one signal may come, because the modifiers are pressed as keys of their own;
        // last() is the main key.
        ASSERT_GE(spy.size(), 1);
        EXPECT_EQ(spy.last()[0].toInt(), c.code);
        EXPECT_EQ(spy.last()[1].toInt(), c.shift);
    }
}

TEST(InputEvents, AltChordsReachTheControlWithoutTyping) {
    QPlainTextEdit edit;
    KeyDownWatcher watcher(edit);
    QSignalSpy spy(&watcher, &KeyDownWatcher::key_down);
    // Alt chords are reported to the watcher but must type nothing into the edit, while the plain
    // S that follows does type.
    QTest::keyClick(&edit, Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(&edit, Qt::Key_S, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(edit.toPlainText(), QString());
    QTest::keyClick(&edit, Qt::Key_S);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("s"));

    // Counted before disabling, so any report made after the edit is disabled shows up as a change
    // in size.
    const auto reported = spy.size();
    edit.setEnabled(false);
    QTest::keyClick(&edit, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(spy.size(), reported) << "a disabled control takes no keys";
}

TEST(IconList, InsertsAtThePositionWithThePictureOfTheImageIndex) {
    // A 72 by 24 strip of three 24 by 24 squares, which set_image_list cuts into three images: 0
    // red, 1 green, 2 blue.
    QImage strip(72, 24, QImage::Format_ARGB32);
    QPainter painter(&strip);
    painter.fillRect(0, 0, 24, 24, Qt::red);
    painter.fillRect(24, 0, 24, 24, Qt::green);
    painter.fillRect(48, 0, 24, 24, Qt::blue);
    painter.end();
    IconList list;
    list.set_image_list(strip, QSize(24, 24));
    EXPECT_EQ(list.image_count(), 3);
    // Position -1 appends and 99, past the end, appends too. "b" goes in, "a" at 0 gives a, b, "c"
    // lands at 2, and "none" lands at 3 with image index 7, which is beyond the three images.
    list.insert_item(-1, "b", 1);
    list.insert_item(0, "a", 0);
    list.insert_item(99, "c", 2);
    list.insert_item(-1, "none", 7);
    EXPECT_EQ(list.item_caption(0), QStringLiteral("a"));
    EXPECT_EQ(list.item_caption(1), QStringLiteral("b"));
    EXPECT_EQ(list.item_caption(2), QStringLiteral("c"));
    // A caption past the last of the four items comes back empty.
    EXPECT_EQ(list.item_caption(4), QString());
    // Pixel (3,3) lies inside a square, so green confirms that the item given image 1 shows the
    // strip's second square.
    EXPECT_EQ(list.item(1)->icon().pixmap(24, 24).toImage().pixelColor(3, 3), QColor(Qt::green));
    // The out-of-range image index leaves the item with a null icon.
    EXPECT_TRUE(list.item(3)->icon().isNull());
}

TEST(IconList, ReportsMovesInItsOwnCoordinatesAlsoOutsideWhileCaptured) {
    QWidget top;
    top.resize(300, 300);
    IconList list(&top);
    list.setGeometry(50, 60, 100, 80);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top, k_event_deadline_ms));
    QSignalSpy moves(&list, &IconList::mouse_moved);
    // The offset is where the mouse target sits inside the list, so a move at (10,10) on the
    // target is reported as (10,10) plus that offset in list coordinates.
    const QPoint offset = list.mouse_target()->mapTo(&list, QPoint(0, 0));
    QTest::mouseMove(list.mouse_target(), QPoint(10, 10));
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(QPoint(moves[0][0].toInt(), moves[0][1].toInt()), QPoint(10, 10) + offset);

    // While captured, a move over the parent is still reported. The list sits at (50,60), so (5,5)
    // in the parent is (5-50, 5-60) = (-45,-55) in the list's coordinates.
    capture_mouse(*list.mouse_target());
    QTest::mouseMove(&top, QPoint(5, 5));
    ASSERT_EQ(moves.size(), 2);
    EXPECT_EQ(QPoint(moves[1][0].toInt(), moves[1][1].toInt()), QPoint(-45, -55));
    // After release no widget grabs the mouse, and a further move outside the list adds no report.
    release_mouse();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    QTest::mouseMove(&top, QPoint(6, 6));
    EXPECT_EQ(moves.size(), 2);
}

// Hidden, a captured widget keeps hearing the pointer's moves but takes no
// click: that goes to the control shown under the pointer. Shown again, it
// takes them all again. Here it hides and shows with its parent, as a list's
// viewport does with the list.
TEST(InputEvents, HiddenCaptureHearsMovesAndLetsClicksThrough) {
    QWidget top;
    top.resize(300, 300);
    // The button and the panel cover the same rectangle. The captured widget fills the panel, so
    // the button is hidden under it until the panel hides.
    QPushButton under(&top);
    under.setGeometry(50, 60, 100, 80);
    QWidget panel(&top);
    panel.setGeometry(50, 60, 100, 80);
    QWidget captured(&panel);
    captured.setObjectName("captured");
    captured.setMouseTracking(true);
    captured.setGeometry(0, 0, 100, 80);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top, k_event_deadline_ms));
    // Events are sent to the QWindow, so Qt routes them by grab and by position as it does for
    // real pointer input.
    QWindow* pointer = top.windowHandle();
    // Logs moves and presses that reach the captured widget, as "move captured" and "press
    // captured".
    EventLog seen({{QEvent::MouseMove, "move"}, {QEvent::MouseButtonPress, "press"}}, {&captured});
    QSignalSpy clicked(&under, &QPushButton::clicked);

    capture_mouse(captured);
    EXPECT_EQ(QWidget::mouseGrabber(), &captured);
    // Hiding the panel hides the captured widget with it, and Qt's grab lapses (mouseGrabber is
    // null) even though the capture is still held.
    panel.hide();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    QTest::mouseMove(pointer, QPoint(5, 5));
    // (70,80) in the window lies inside the button's rectangle at (50,60) sized 100 by 80, so the
    // button gets the click. The log shows moves only.
    QTest::mouseClick(pointer, Qt::LeftButton, {}, QPoint(70, 80));
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(seen.entries, QStringList({"move captured", "move captured"}))
        << "moves only, the press went to the button";

    // Showing the panel again restores the grab to the captured widget.
    panel.show();
    EXPECT_EQ(QWidget::mouseGrabber(), &captured);
    // (5,5) is outside the button. The grab sends the press to the captured widget, and the
    // button's click count stays at 1.
    QTest::mouseClick(pointer, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_TRUE(seen.entries.contains("press captured"));
    release_mouse();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Cleared so that anything logged after the release is seen; a hidden, released widget must
    // log nothing.
    seen.entries.clear();
    panel.hide();
    QTest::mouseMove(pointer, QPoint(6, 6));
    EXPECT_TRUE(seen.entries.isEmpty()) << "released, it hears nothing";
}

TEST(ColourPicker, ReportsTheAcceptedColourAsAWindowsValue) {
    ColourPicker picker;
    QSignalSpy chosen(&picker, &ColourPicker::colour_chosen);
    // The picker's click opens a modal dialog and does not return until it closes, so the answer
    // is queued on a zero-delay timer that runs inside the dialog's event loop.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // (103,154,218) must be reported as 0xDA9A67: red in the lowest byte, with 103 = 0x67, 154
        // = 0x9A and 218 = 0xDA.
        dialog->setCurrentColor(QColor(103, 154, 218));
        dialog->accept();
    });
    picker.click();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].value<std::uint32_t>(), 0xDA9A67u);
    EXPECT_EQ(picker.colour(), 0xDA9A67u);

    // A cancelled dialog keeps the colour and reports nothing.
    QTimer::singleShot(0, [] {
        // An if rather than an ASSERT, so the timer does nothing harmful when no dialog is up.
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    picker.click();
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_EQ(picker.colour(), 0xDA9A67u);
}

// The boxes and the colour dialog speak the window's language where Qt's
// Chinese translation is installed, and English again once it is gone.
TEST(Translations, BoxesAndTheColourDialogSpeakChinese) {
    // The expectations depend on Qt's Chinese catalogue, so the test is skipped when that file is
    // absent from Qt's translations folder.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_zh_CN.qm")))
        GTEST_SKIP() << "Qt's Chinese translation is not installed in " << folder.toStdString()
                     << " (Debian: qt6-translations-l10n, which scripts/setup installs)";
    // The text of the accept button of the modal dialog that the action opens.
    const auto accept_button_text = [](const std::function<void()>& open) {
        QString text;
        // Reads the OK button's text from whichever modal dialog is up, either a QMessageBox or a
        // dialog holding a QDialogButtonBox, then rejects the dialog so that open() returns.
        QTimer::singleShot(0, [&text] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                text = box->button(QMessageBox::Ok)->text();
            else if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
                text = buttons->button(QDialogButtonBox::Ok)->text();
            dialog->reject();
        });
        // open() blocks until the timer rejects the dialog, so text has been filled in by the time
        // it is returned.
        open();
        return text;
    };
    const auto message_box = [] { show_message_box(nullptr, QStringLiteral("你好"), 0, std::nullopt); };
    ColourPicker picker;
    const auto colour_dialog = [&picker] { picker.click(); };
    {
        // The translation is loaded against owner. Leaving the block destroys owner, and the
        // English "OK" expected afterwards shows that the translation lasts only as long as its
        // owner.
        QObject owner;
        ASSERT_TRUE(load_toolkit_translation(QLocale(QLocale::Chinese, QLocale::China), owner));
        EXPECT_EQ(accept_button_text(message_box), QStringLiteral("确定"));
        EXPECT_EQ(accept_button_text(colour_dialog), QStringLiteral("确定"));
    }
    EXPECT_EQ(accept_button_text(message_box), QStringLiteral("OK"));
}

TEST(WindowsColour, RedIsTheLowestByte) {
    // Red sits in the lowest byte: 0xDA9A67 unpacks to (103,154,218), pure red packs to 0x0000FF,
    // and a round trip gives back the same value.
    EXPECT_EQ(colour_from_windows(0xDA9A67), QColor(103, 154, 218));
    EXPECT_EQ(windows_colour(QColor(255, 0, 0)), 0x0000FFu);
    EXPECT_EQ(windows_colour(colour_from_windows(0x123456)), 0x123456u);
}

}  // namespace
}  // namespace mivvo::testing
