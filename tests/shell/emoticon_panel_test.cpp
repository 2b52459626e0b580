/*
 * Tests the emoticon panel of the main window. The toggle shows or hides the frame and the list
 * together. Choosing an emoticon appends its code to the end of the input box and closes the
 * panel. Pointer moves drive a capture, which is counted in the window context's
 * emoticon_captured. The hover tests call track_emoticon_hover directly with coordinates. The
 * later tests move the real pointer through the top-level window so that Qt's mouse grab applies,
 * and they check that clicks reach the controls under the list's place once the panel has closed.
 */
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include "shell/emoticon_panel.h"
#include "shell/toolkit/icon_list.h"
#include "shell/toolkit/image_button.h"
#include "shell/toolkit/transcript_view.h"
#include "tests/shell/qt_printers.h"
#include "tests/shell/window_fixture.h"

namespace mivvo::testing {
namespace {

namespace n = design_name;

class EmoticonPanelTest : public WindowFixture {
protected:
    void SetUp() override { start(); }

    QWidget& frame() { return control<QWidget>(n::emoticon_frame); }
    IconList& list() { return control<IconList>(n::emoticon_list); }
    QPlainTextEdit& input() { return control<QPlainTextEdit>(n::input_box); }
    // The panel counts as open only when both widgets are shown and as closed only when both are
    // hidden; a half-shown state fails both checks.
    bool panel_open() { return !frame().isHidden() && !list().isHidden(); }
    bool panel_closed() { return frame().isHidden() && list().isHidden(); }

    void toggle() { QTest::mouseClick(&control<QWidget>(n::emoticon_toggle), Qt::LeftButton); }

    // Clicks an emoticon in the open panel, as the user picks one.
    void choose(int index) {
        // Opens the panel first when needed, so choose works whether or not it was already open.
        // Scrolling brings the item into view before its centre is clicked in the viewport.
        if (!panel_open()) toggle();
        QListWidgetItem* item = list().item(index);
        list().scrollToItem(item);
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, list().visualItemRect(item).center());
    }

    // Calls the hover handler with a point whose coordinates the handler checks against the list's
    // size, without going through real pointer events.
    void hover(int x, int y) { window().run(track_emoticon_hover, {.x = x, .y = y}); }
};

TEST_F(EmoticonPanelTest, ToggleOpensAndClosesFrameThenList) {
    // Logs the show and hide events of the frame and the list, in order and by object name, to
    // show that the frame goes first both when opening and when closing.
    EventLog seen({{QEvent::ShowToParent, "show"}, {QEvent::HideToParent, "hide"}}, {&frame(), &list()});
    toggle();
    EXPECT_TRUE(panel_open());
    toggle();
    EXPECT_TRUE(panel_closed());
    EXPECT_EQ(seen.entries,
              QStringList({"show 高级选择夹2", "show 表情列表框", "hide 高级选择夹2", "hide 表情列表框"}));
    // Toggling on its own must not capture the pointer.
    EXPECT_EQ(window().context().emoticon_captured, 0);
}

TEST_F(EmoticonPanelTest, ChoiceAppendsTheCodeAtTheEndAndClosesThePanel) {
    struct Case {
        const char* name;
        QString before;
        std::vector<int> chosen;
        QString after;
    };
    const std::vector<Case> cases = {
        {"after text", "abc", {5}, "abc[/5]"},
        {"into an empty box", "", {27}, "[/27]"},
        {"the same twice", "", {3, 3}, "[/3][/3]"},
        {"after Chinese text", QStringLiteral("你好"), {12}, QStringLiteral("你好[/12]")},
    };
    // The box is disabled because the window is not paired, but codes still reach it.
    ASSERT_FALSE(input().isEnabled()) << "codes are appended before pairing too";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input().setPlainText(c.before);
        for (int i : c.chosen) {
            // Each choice closes the panel, so the next choose opens it again; "the same twice"
            // therefore covers two full open-and-pick rounds.
            choose(i);
            EXPECT_TRUE(panel_closed());
        }
        EXPECT_EQ(input().toPlainText(), c.after);
    }
}

TEST_F(EmoticonPanelTest, CodeGoesAfterTheWholeTextWhateverTheCaretAndSelection) {
    input().setPlainText("hello world");
    QTextCursor selection = input().textCursor();
    selection.setPosition(0);
    selection.setPosition(5, QTextCursor::KeepAnchor);
    input().setTextCursor(selection);
    // The selection covers "hello" (0 to 5); the code still goes after the whole text, and the
    // selection is kept.
    choose(9);
    EXPECT_EQ(input().toPlainText(), QStringLiteral("hello world[/9]"));
    EXPECT_EQ(input().textCursor().selectedText(), QStringLiteral("hello"));
}

// While the flag is set, a point counts as inside only strictly within the
// list's edges; leaving releases the capture and closes the panel.
TEST_F(EmoticonPanelTest, HoverClosesThePanelOnlyWhenThePointerLeavesTheList) {
    // w and h are the list's size, so {w, 10} lies on the right edge and counts as outside, while
    // {w - 1, h - 1} is the last point inside.
    const int w = list().width(), h = list().height();
    struct Case {
        const char* name;
        QPoint at;
        bool inside;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"left edge", {0, 10}, false},      {"top edge", {10, 0}, false},
        {"right edge", {w, 10}, false},     {"bottom edge", {10, h}, false},
        {"left of it", {-1, 10}, false},    {"above it", {10, -1}, false},
        {"far away", {-500, 9000}, false},  {"top-left inside", {1, 1}, true},
        {"bottom-right inside", {w - 1, h - 1}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toggle();
        ASSERT_TRUE(panel_open());
        // The first move only captures, wherever it lands, so each case's point is judged on the
        // second move.
        hover(5, 5);  // the first move captures the mouse, wherever it is
        ASSERT_EQ(window().context().emoticon_captured, 1);
        ASSERT_EQ(QWidget::mouseGrabber(), list().mouse_target());
        hover(c.at.x(), c.at.y());
        EXPECT_EQ(panel_open(), c.inside);
        EXPECT_EQ(window().context().emoticon_captured, c.inside ? 1 : 0);
        // Leaving the list releases Qt's mouse grab as well as resetting the counter.
        EXPECT_EQ(QWidget::mouseGrabber(), c.inside ? list().mouse_target() : nullptr);
        if (c.inside) {
            // An inside case leaves the panel open, so a move outside closes it before the next
            // case toggles it again.
            hover(-1, -1);
            ASSERT_TRUE(panel_closed());
        }
    }
}

TEST_F(EmoticonPanelTest, WithoutTheFlagAMoveOnlyCaptures) {
    toggle();
    for (const QPoint at : {QPoint(-5, -5), QPoint(0, 0), QPoint(100000, 3)}) {
        // Resetting the counter to 0 makes each move a first move, which only captures; the panel
        // stays open even at points far outside the list.
        window().context().emoticon_captured = 0;
        hover(at.x(), at.y());
        EXPECT_TRUE(panel_open());
        EXPECT_EQ(window().context().emoticon_captured, 1);
    }
    // This move comes with the counter still at 1, so it is judged and closes the panel.
    hover(-5, -5);
    EXPECT_TRUE(panel_closed());
}

// With the real pointer: entering the list captures it, leaving closes the
// panel, and the toggle opens and closes it again afterwards.
TEST_F(EmoticonPanelTest, PointerLeavingTheListClosesThePanel) {
    // Real pointer moves need the window to be shown on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window().window()));
    toggle();
    QTest::mouseMove(list().viewport(), QPoint(40, 40));
    ASSERT_EQ(window().context().emoticon_captured, 1);
    QTest::mouseMove(list().viewport(), QPoint(60, 50));
    EXPECT_TRUE(panel_open());
    // Above the list, in the transcript view: the captured list still hears it.
    QTest::mouseMove(&window().window(), list().geometry().topLeft() + QPoint(30, -10));
    EXPECT_TRUE(panel_closed());
    // The counter and the grab both end when the panel closes, and the toggle still opens and
    // closes the panel afterwards.
    EXPECT_EQ(window().context().emoticon_captured, 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    toggle();
    EXPECT_TRUE(panel_open());
    toggle();
    EXPECT_TRUE(panel_closed());
}

// Once the panel has closed, a click where the list stood reaches the
// control the user sees there; the hidden list keeps hearing the pointer's
// moves, so leaving its place still ends the capture as before.
TEST_F(EmoticonPanelTest, ClickAfterAChoiceReachesTheControlUnderTheClosedList) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window().window()));
    // Showing the toolbar places the italic button inside the list's place, as the assert below
    // checks.
    QTest::mouseClick(&control<QWidget>(n::toolbar_toggle), Qt::LeftButton);
    auto& italic = control<ImageButton>(n::italic_button);
    auto& transcript = control<TranscriptView>(n::transcript_view);
    QWidget& top = window().window();
    // Through the window, as the window system delivers them: grabs apply.
    QWindow* pointer = top.windowHandle();
    const QPoint on_italic = italic.mapTo(&top, italic.rect().center());
    // Both points lie inside the list's place: with the panel closed, on_transcript is over the
    // transcript's viewport and on_italic is over the italic button.
    const QPoint on_transcript = list().geometry().topLeft() + QPoint(100, 40);
    ASSERT_TRUE(list().geometry().contains(on_italic));
    ASSERT_EQ(top.childAt(on_transcript), transcript.viewport());

    toggle();
    QListWidgetItem* item = list().item(3);
    const QPoint on_item = list().viewport()->mapTo(&top, list().visualItemRect(item).center());
    // The move before the click captures the pointer, just as a user reaches an item before
    // clicking it.
    QTest::mouseMove(pointer, on_item);
    ASSERT_EQ(window().context().emoticon_captured, 1);
    QTest::mouseClick(pointer, Qt::LeftButton, {}, on_item);
    ASSERT_TRUE(panel_closed());
    ASSERT_EQ(input().toPlainText(), QStringLiteral("[/3]"));

    // Press logs on the hidden list's viewport and on the transcript's viewport show which widget
    // a later click reaches.
    EventLog list_pressed({{QEvent::MouseButtonPress, "press"}}, {list().viewport()});
    EventLog transcript_pressed({{QEvent::MouseButtonPress, "press"}}, {transcript.viewport()});
    QTest::mouseClick(pointer, Qt::LeftButton, {}, on_transcript);
    EXPECT_EQ(transcript_pressed.entries.size(), 1);
    // No grab remains after the close, so clicks go to the widget under the point.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    QTest::mouseMove(pointer, on_italic);
    QTest::mouseClick(pointer, Qt::LeftButton, {}, on_italic);
    EXPECT_TRUE(italic.is_pressed()) << "the italic button took the click";
    EXPECT_EQ(input().toPlainText(), QStringLiteral("[/3]"));
    EXPECT_TRUE(list_pressed.entries.isEmpty());
    // The counter stays at 1 because the pointer has not left the list's place, even though the
    // list is hidden.
    EXPECT_EQ(window().context().emoticon_captured, 1) << "still inside the list's place";

    // Leaving the place upward ends the capture; after reopening, entering captures and grabs
    // again, and leaving closes the panel.
    QTest::mouseMove(pointer, list().geometry().topLeft() + QPoint(30, -10));
    EXPECT_EQ(window().context().emoticon_captured, 0);
    toggle();
    QTest::mouseMove(pointer, on_item);
    EXPECT_EQ(window().context().emoticon_captured, 1);
    EXPECT_EQ(QWidget::mouseGrabber(), list().mouse_target());
    QTest::mouseMove(pointer, list().geometry().topLeft() + QPoint(30, -10));
    EXPECT_TRUE(panel_closed());
}

}  // namespace
}  // namespace mivvo::testing
