/*
 * Tests the chat view of the main window. Each test starts a fresh window through the fixture and
 * calls the view's setters and getters. It then checks the widgets behind them: the labels, input
 * box, send button, transcript view and message boxes, each found by its design name. Text passing
 * through the view is bytes built with gbk(), while the widgets hold QStrings, so most checks look
 * at both sides of that conversion.
 */
#include <QPlainTextEdit>
#include <QTest>

#include "core/gbk_codec.h"
#include "core/whole_file.h"
#include "shell/toolkit/icon_list.h"
#include "shell/toolkit/image_button.h"
#include "shell/toolkit/picture_widgets.h"
#include "shell/toolkit/transcript_view.h"
#include "tests/shell/message_box_watcher.h"
#include "tests/shell/qt_printers.h"
#include "tests/shell/window_fixture.h"
#include "tests/support/event_deadline.h"

namespace mivvo::testing {
namespace {

namespace n = design_name;

class WindowChatViewTest : public WindowFixture {
protected:
    // start() runs before every test, so each test sees a newly built window whose controls are
    // still in their design state.
    void SetUp() override { start(); }
    ChatView& view() { return window().view(); }
};

TEST_F(WindowChatViewTest, LabelsShowAndGiveBackTheTextsUnchanged) {
    // The count is encoded bytes followed by a plain ASCII digit, so the round trip through the
    // label must keep both parts byte for byte.
    const std::string count = gbk("在线人数：") + "7";
    view().set_online_count_text(count);
    EXPECT_EQ(control<PictureLabel>(n::count_label).text(), QStringLiteral("在线人数：7"));
    EXPECT_EQ(view().online_count_text(), count);

    view().set_status_text(gbk("状态：正在跟陌生人聊天！"));
    EXPECT_EQ(control<PictureLabel>(n::status_label).text(), QStringLiteral("状态：正在跟陌生人聊天！"));
    // The count label is checked again after the status write, to show that setting one label
    // leaves the other alone.
    EXPECT_EQ(control<PictureLabel>(n::count_label).text(), QStringLiteral("在线人数：7"));
}

TEST_F(WindowChatViewTest, LabelsShowMarkupAsPlainText) {
    // The count comes verbatim from the server.
    const std::string count = gbk("在线人数：") + "<img src=img/1.gif><b>5</b>";
    view().set_online_count_text(count);
    view().set_status_text(count);
    for (const auto name : {n::count_label, n::status_label}) {
        const auto& label = control<PictureLabel>(name);
        // text() returns the string as set whatever the format, so only textFormat() shows that
        // the server's tags are not rendered.
        EXPECT_EQ(label.textFormat(), Qt::PlainText);
        EXPECT_EQ(label.text(), QStringLiteral("在线人数：<img src=img/1.gif><b>5</b>"));
    }
    EXPECT_EQ(view().online_count_text(), count);
}

TEST_F(WindowChatViewTest, OnlineCountReadsTheDesignCaptionBeforeAnyWrite) {
    // No setter has run yet, so the getter returns the caption from the window's design, turned
    // back into encoded bytes.
    EXPECT_EQ(view().online_count_text(), gbk("在线人数：0"));
}

TEST_F(WindowChatViewTest, InputTextIsTheInputBoxContent) {
    auto& input = control<QPlainTextEdit>(n::input_box);
    // Each case pairs what the box shows with the bytes the view hands over; the "two lines" case
    // checks that a newline passes unchanged both ways.
    struct Case {
        const char* name;
        QString shown;
        std::string bytes;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"a single blank", " ", " "},
        {"Chinese and an emoticon code", QStringLiteral("你好[/5]"), std::string("\xC4\xE3\xBA\xC3" "[/5]")},
        {"two lines", "a\nb", "a\nb"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is checked in both directions: input_text reads the box, and set_input_text
        // writes the bytes back.
        input.setPlainText(c.shown);
        EXPECT_EQ(view().input_text(), c.bytes);
        view().set_input_text(c.bytes);
        EXPECT_EQ(input.toPlainText(), c.shown);
    }
}

TEST_F(WindowChatViewTest, SendControlsChangeTogether) {
    auto& button = control<ImageButton>(n::send_button);
    auto& input = control<QPlainTextEdit>(n::input_box);
    input.setPlainText("kept");
    // The repeated true shows that enabling twice does no harm, and the final true that enabling
    // after false brings both controls back.
    for (const bool enabled : {true, true, false, true}) {
        SCOPED_TRACE(enabled);
        view().set_send_controls_enabled(enabled);
        EXPECT_EQ(button.isEnabled(), enabled);
        EXPECT_EQ(input.isEnabled(), enabled);
    }
    // Disabling and then enabling leaves the typed text in the box.
    EXPECT_EQ(input.toPlainText(), QStringLiteral("kept"));
}

TEST_F(WindowChatViewTest, FocusGoesToTheInputBox) {
    view().set_send_controls_enabled(true);
    window().window().activateWindow();
    // Focus can only be checked once the window is active, and the deadline keeps the test from
    // hanging if the window system never activates it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window().window(), k_event_deadline_ms));
    // Focus moves to the transcript first, so any focus on the input box afterwards comes from
    // focus_input_box and not from the starting state.
    control<TranscriptView>(n::transcript_view).setFocus();
    view().focus_input_box();
    EXPECT_TRUE(control<QPlainTextEdit>(n::input_box).hasFocus());
}

TEST_F(WindowChatViewTest, EmoticonCaptionsComeFromTheList) {
    // The design's list holds 28 emoticons, each captioned by its index; index 28, one past the
    // end, gives an empty caption instead of failing.
    EXPECT_EQ(view().emoticon_count(), 28);
    for (int i = 0; i < 28; ++i) EXPECT_EQ(view().emoticon_caption(i), std::to_string(i));
    EXPECT_EQ(view().emoticon_caption(28), "");
}

TEST_F(WindowChatViewTest, ShowTranscriptReloadsTheSamePath) {
    const auto file = folder_.path() / "message.htm";
    auto& transcript = control<TranscriptView>(n::transcript_view);
    // A zero result from write_whole_file stops the test, since the view would otherwise load old
    // content or none.
    ASSERT_NE(write_whole_file(file, "<p>first</p>"), 0);
    view().show_transcript(file);
    EXPECT_EQ(transcript.toPlainText(), QStringLiteral("first"));
    ASSERT_NE(write_whole_file(file, "<p>second</p>"), 0);
    // Showing the same path a second time must read the file again rather than keep the first
    // content.
    view().show_transcript(file);
    EXPECT_EQ(transcript.toPlainText(), QStringLiteral("second"));
}

TEST_F(WindowChatViewTest, MessageBoxesShowTheirTextAndTitle) {
    MessageBoxWatcher watcher;
    // With std::nullopt as the title, the box gets the window's default title, as boxes[0] shows
    // below.
    view().show_message_box(gbk("不能发送空消息！"), 0, std::nullopt);
    view().show_message_box(gbk("聊天内容不能超过255个字符!"), 0, gbk("系统提示"));
    // The watcher records every box that is shown, so exactly two entries means each call showed
    // exactly one box.
    ASSERT_EQ(watcher.boxes.size(), 2u);
    EXPECT_EQ(watcher.boxes[0].text, QStringLiteral("不能发送空消息！"));
    EXPECT_EQ(watcher.boxes[0].title, QStringLiteral("Mivvo"));
    EXPECT_EQ(watcher.boxes[1].text, QStringLiteral("聊天内容不能超过255个字符!"));
    EXPECT_EQ(watcher.boxes[1].title, QStringLiteral("系统提示"));
}

}  // namespace
}  // namespace mivvo::testing
