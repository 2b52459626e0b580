#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include "shell/emoticon_panel.h"
#include "shell/toolkit/icon_list.h"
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
    bool panel_open() { return !frame().isHidden() && !list().isHidden(); }
    bool panel_closed() { return frame().isHidden() && list().isHidden(); }

    void toggle() { QTest::mouseClick(&control<QWidget>(n::emoticon_toggle), Qt::LeftButton); }

    // Clicks an emoticon in the open panel, as the user picks one.
    void choose(int index) {
        if (!panel_open()) toggle();
        QListWidgetItem* item = list().item(index);
        list().scrollToItem(item);
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, list().visualItemRect(item).center());
    }

    void hover(int x, int y) { window().run(track_emoticon_hover, {.x = x, .y = y}); }
};

TEST_F(EmoticonPanelTest, ToggleOpensAndClosesFrameThenList) {
    EventLog seen({{QEvent::ShowToParent, "show"}, {QEvent::HideToParent, "hide"}}, {&frame(), &list()});
    toggle();
    EXPECT_TRUE(panel_open());
    toggle();
    EXPECT_TRUE(panel_closed());
    EXPECT_EQ(seen.entries,
              QStringList({"show 高级选择夹2", "show 表情列表框", "hide 高级选择夹2", "hide 表情列表框"}));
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
    ASSERT_FALSE(input().isEnabled()) << "codes are appended before pairing too";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input().setPlainText(c.before);
        for (int i : c.chosen) {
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
    choose(9);
    EXPECT_EQ(input().toPlainText(), QStringLiteral("hello world[/9]"));
    EXPECT_EQ(input().textCursor().selectedText(), QStringLiteral("hello"));
}

// While the flag is set, a point counts as inside only strictly within the
// list's edges; leaving releases the capture and closes the panel.
TEST_F(EmoticonPanelTest, HoverClosesThePanelOnlyWhenThePointerLeavesTheList) {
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
        hover(5, 5);  // the first move captures the mouse, wherever it is
        ASSERT_EQ(window().context().emoticon_captured, 1);
        ASSERT_EQ(QWidget::mouseGrabber(), list().mouse_target());
        hover(c.at.x(), c.at.y());
        EXPECT_EQ(panel_open(), c.inside);
        EXPECT_EQ(window().context().emoticon_captured, c.inside ? 1 : 0);
        EXPECT_EQ(QWidget::mouseGrabber(), c.inside ? list().mouse_target() : nullptr);
        if (c.inside) {
            hover(-1, -1);
            ASSERT_TRUE(panel_closed());
        }
    }
}

TEST_F(EmoticonPanelTest, WithoutTheFlagAMoveOnlyCaptures) {
    toggle();
    for (const QPoint at : {QPoint(-5, -5), QPoint(0, 0), QPoint(100000, 3)}) {
        window().context().emoticon_captured = 0;
        hover(at.x(), at.y());
        EXPECT_TRUE(panel_open());
        EXPECT_EQ(window().context().emoticon_captured, 1);
    }
    hover(-5, -5);
    EXPECT_TRUE(panel_closed());
}

// With the real pointer: entering the list captures it, leaving closes the
// panel, and the toggle opens and closes it again afterwards.
TEST_F(EmoticonPanelTest, PointerLeavingTheListClosesThePanel) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window().window()));
    toggle();
    QTest::mouseMove(list().viewport(), QPoint(40, 40));
    ASSERT_EQ(window().context().emoticon_captured, 1);
    QTest::mouseMove(list().viewport(), QPoint(60, 50));
    EXPECT_TRUE(panel_open());
    // Above the list, in the transcript view: the captured list still hears it.
    QTest::mouseMove(&window().window(), list().geometry().topLeft() + QPoint(30, -10));
    EXPECT_TRUE(panel_closed());
    EXPECT_EQ(window().context().emoticon_captured, 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    toggle();
    EXPECT_TRUE(panel_open());
    toggle();
    EXPECT_TRUE(panel_closed());
}

}  // namespace
}  // namespace mivvo::testing
