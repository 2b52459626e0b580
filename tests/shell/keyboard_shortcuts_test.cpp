/*
 * Checks the window's keyboard shortcuts against the send and search paths. Alt+S sends from the
 * input box, and Alt+C searches from the transcript view. Each test watches three outcomes: what
 * the test client records, the transcript file, and the input box text. Every other modifier mix,
 * key or widget must change none of them. The fixture's SetUp starts the window, and the tests
 * then pair() before any test that needs a working input box.
 */
#include <QPlainTextEdit>
#include <QTest>

#include "core/link.h"
#include "core/whole_file.h"
#include "shell/toolkit/image_button.h"
#include "shell/toolkit/picture_widgets.h"
#include "shell/toolkit/transcript_view.h"
#include "tests/shell/message_box_watcher.h"
#include "tests/shell/qt_printers.h"
#include "tests/shell/window_fixture.h"

namespace mivvo::testing {
namespace {

namespace n = design_name;

class KeyboardShortcutsTest : public WindowFixture {
protected:
    void SetUp() override {
        start();
        // The window must be on screen before the key clicks of each test are sent to its widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window().window()));
    }
    QPlainTextEdit& input() { return control<QPlainTextEdit>(n::input_box); }
    // A missing transcript file reads as an empty string, so before/after comparisons still work
    // when nothing has been written yet.
    std::string transcript() { return read_whole_file(folder_.path() / "message.htm").value_or(""); }
};

TEST_F(KeyboardShortcutsTest, AltSSendsFromTheInputBoxAndTypesNothing) {
    pair();
    QTest::keyClicks(&input(), "hi");
    QTest::keyClick(&input(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(client_.sent.size(), 1u);
    // The sent line reaches the transcript file as well as the wire; the match looks for the text
    // just before its closing font tag.
    EXPECT_NE(transcript().find(">hi</font>"), std::string::npos);
    EXPECT_EQ(input().toPlainText(), QString());

    // Right after a send the box is empty: the second Alt+S says so.
    MessageBoxWatcher boxes;
    QTest::keyClick(&input(), Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("不能发送空消息！"));
    EXPECT_EQ(client_.sent.size(), 1u);
}

TEST_F(KeyboardShortcutsTest, OnlyAltAloneWithTheRightKeyActs) {
    struct Case {
        const char* name;
        bool in_view;  // else in the input box
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Named flags so each table row reads as where the key goes.
    const bool in_input = false, in_view = true;
    const std::vector<Case> cases = {
        {"Ctrl+Alt+S in the input box", in_input, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier},
        {"Shift+Alt+S in the input box", in_input, Qt::Key_S, Qt::ShiftModifier | Qt::AltModifier},
        {"Alt+C in the input box", in_input, Qt::Key_C, Qt::AltModifier},
        {"Ctrl+S in the input box", in_input, Qt::Key_S, Qt::ControlModifier},
        {"Alt+S in the transcript view", in_view, Qt::Key_S, Qt::AltModifier},
        {"Ctrl+Alt+C in the transcript view", in_view, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier},
        {"Shift+Alt+C in the transcript view", in_view, Qt::Key_C, Qt::ShiftModifier | Qt::AltModifier},
        {"C in the transcript view", in_view, Qt::Key_C, Qt::NoModifier},
    };
    pair();
    MessageBoxWatcher boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input().setPlainText("typed");
        const std::string before = transcript();
        const auto sent = client_.sent.size();
        // The two arms have different pointer types, so one is cast to QWidget* to give the
        // conditional a common type.
        QWidget* target =
            c.in_view ? static_cast<QWidget*>(&control<TranscriptView>(n::transcript_view)) : &input();
        QTest::keyClick(target, c.key, c.modifiers);
        EXPECT_EQ(client_.sent.size(), sent);
        EXPECT_EQ(transcript(), before);
        // The box is refilled with "typed" each round, so an empty-box warning never fires; any
        // message box means a combination acted.
        EXPECT_EQ(input().toPlainText(), QStringLiteral("typed"));
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(KeyboardShortcutsTest, PlainLettersAreTypedAsUsual) {
    pair();
    QTest::keyClick(&input(), Qt::Key_S);
    QTest::keyClick(&input(), Qt::Key_C);
    EXPECT_EQ(input().toPlainText(), QStringLiteral("sc"));
    EXPECT_TRUE(client_.sent.empty());
}

TEST_F(KeyboardShortcutsTest, AltCSearchesFromTheTranscriptView) {
    auto& view = control<TranscriptView>(n::transcript_view);
    QTest::keyClick(&view, Qt::Key_C, Qt::AltModifier);
    // The window is already connected after start(), so no pair() is needed for a search request
    // to go out.
    EXPECT_EQ(client_.sent.size(), 1u) << "connected: a search request goes out";

    // Not connected: Alt+C connects again, as the search button does.
    window().core().link.connected = 0;
    // Calls are cleared so the expectation below sees only what this Alt+C caused.
    client_.calls.clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(client_.calls, std::vector<std::string>({"connect_client localhost:14141"}));
}

// Once the connection is lost, sending is off: neither the send button nor
// Alt+S puts a line in the transcript or on the wire.
TEST_F(KeyboardShortcutsTest, AfterTheConnectionClosedNoLineIsSent) {
    pair();
    input().setPlainText("lost");
    // The text is put in the box before the connection closes, so a send would have something to
    // send.
    handle_connection_closed(window().core());
    const std::string before = transcript();
    auto& send = control<ImageButton>(n::send_button);
    QTest::mouseClick(&send, Qt::LeftButton);
    QTest::keyClick(&input(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(client_.sent.empty());
    EXPECT_EQ(transcript(), before);
    EXPECT_EQ(input().toPlainText(), QStringLiteral("lost"));
    EXPECT_EQ(control<PictureLabel>(n::status_label).text(),
              QStringLiteral("状态：服务器没开放或者网络故障！"));
}

TEST_F(KeyboardShortcutsTest, DisabledInputBoxTakesNoAltS) {
    // Without pair() the input box starts disabled; the assert guards that precondition.
    ASSERT_FALSE(input().isEnabled());
    QTest::keyClick(&input(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(client_.sent.empty());
}

}  // namespace
}  // namespace mivvo::testing
