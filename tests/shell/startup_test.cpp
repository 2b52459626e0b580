/*
 * Tests MainWindow start-up on top of WindowFixture, which provides a temporary program folder, a
 * client that records its calls, and lookup of controls by design name. The cases cover the order
 * in which load_window disables the send controls, and the contents of the emoticon list. They
 * cover the starting format state and connect call, and the welcome block that replaces the
 * transcript. They cover the status line after a failed connect and a later retry through the
 * search button, the removal of leftover temporary transcript files, and the outline cut from the
 * background. The last case checks that free_global_texts empties every text.
 */
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTcpServer>

#include "core/gbk_codec.h"
#include "core/transcript.h"
#include "core/whole_file.h"
#include "shell/startup.h"
#include "shell/toolkit/icon_list.h"
#include "shell/toolkit/image_button.h"
#include "shell/toolkit/picture_widgets.h"
#include "shell/toolkit/transcript_view.h"
#include "tests/shell/message_box_watcher.h"
#include "tests/shell/outline_count.h"
#include "tests/shell/qt_printers.h"
#include "tests/shell/window_fixture.h"

namespace mivvo::testing {
namespace {

namespace n = design_name;

// An empty subclass, so these tests share WindowFixture's setup under their own name.
class StartupTest : public WindowFixture {};

TEST_F(StartupTest, DisablesTheSendButtonThenTheInputBox) {
    // Built here without load_window, so the EventLog can attach to the controls before start-up
    // changes them.
    window_ =
        std::make_unique<MainWindow>(ShellOptions{.program_folder = folder_.path(), .client = &client_});
    auto& button = control<ImageButton>(n::send_button);
    auto& input = control<QPlainTextEdit>(n::input_box);
    // Records each EnabledChange on the two controls in the order it arrives. The expected list
    // shows the button changing before the input box.
    EventLog changes({{QEvent::EnabledChange, "enabled"}}, {&button, &input});
    window().load_window();
    EXPECT_EQ(changes.entries, QStringList({"enabled 发送按钮", "enabled 聊天内容"}));
    EXPECT_FALSE(button.isEnabled());
    EXPECT_FALSE(input.isEnabled());
}

TEST_F(StartupTest, FillsTheEmoticonListWithTwentyEightItems) {
    start();
    auto& list = control<IconList>(n::emoticon_list);
    // ASSERT stops the test before the loop indexes items that are not there.
    ASSERT_EQ(list.count(), 28);
    ASSERT_GE(list.image_count(), 28) << "the emoticon image list is missing";
    for (int i = 0; i < 28; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.item_caption(i), QString::number(i));
        // Both sides are taken at 24 by 24 and converted to ARGB32, so only the pixels are
        // compared.
        const QImage shown =
            list.item(i)->icon().pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, list.image(i).toImage().convertToFormat(QImage::Format_ARGB32));
        // Neighbouring images differ, so the comparison above tells them apart.
        EXPECT_NE(shown, list.image(i + 1).toImage().convertToFormat(QImage::Format_ARGB32));
    }
}

TEST_F(StartupTest, LeavesTheWindowReadyToSearch) {
    start();
    EXPECT_EQ(control<QComboBox>(n::size_combo).currentText(), QStringLiteral("12"));
    EXPECT_EQ(control<QComboBox>(n::face_combo).currentText(), QStringLiteral("宋体－PUA"));
    EXPECT_EQ(control<PictureLabel>(n::status_label).text(), QStringLiteral("状态：准备就绪"));
    EXPECT_EQ(control<PictureLabel>(n::count_label).text(), QStringLiteral("在线人数：0"));
    EXPECT_FALSE(control<QWidget>(n::toolbar).isVisible());
    EXPECT_FALSE(control<QWidget>(n::emoticon_frame).isVisible());
    EXPECT_FALSE(control<QWidget>(n::emoticon_list).isVisible());

    // The core keeps the format as text, with the face GBK-encoded, hence gbk on the expected
    // side.
    const FormatState& f = window().core().format;
    EXPECT_EQ(f.size_text, "12");
    EXPECT_EQ(f.face_text, gbk("宋体－PUA"));
    EXPECT_EQ(f.colour_text, "rgb(0,0,0)");
    for (const std::string* style : {&f.bold_open, &f.bold_close, &f.italic_open, &f.italic_close,
                                     &f.underline_open, &f.underline_close})
        EXPECT_EQ(*style, "");
    // With default settings, start-up makes exactly one connect, to localhost:14141.
    EXPECT_EQ(client_.calls, std::vector<std::string>({"connect_client localhost:14141"}));
    EXPECT_EQ(window().core().link.connected, 1);
}

TEST_F(StartupTest, ShowsTheWelcomeBlockFromTheTranscriptFile) {
    // A previous run's conversation is replaced.
    ASSERT_NE(write_whole_file(folder_.path() / "message.htm", "<p>old line</p>"), 0);
    start();
    // The file written beforehand is overwritten with just the welcome block.
    EXPECT_EQ(read_whole_file(folder_.path() / "message.htm"), welcome_block());
    auto& view = control<TranscriptView>(n::transcript_view);
    // The view shows the transcript file itself, by its path in the program folder.
    EXPECT_EQ(view.address().toStdString(), (folder_.path() / "message.htm").string());
    EXPECT_EQ(view.toPlainText(), QStringLiteral("Mivvo：有时我们会伤心或者郁闷，身边又没有朋友可以倾诉，"
                                                 "或者不方便跟他/她讲，这时候不妨找个陌生人Mivvo聊心事！"));
}

// With nothing listening, start-up shows no box; the status line says that
// the server cannot be reached, the send controls stay disabled, and the
// next search tries to connect again.
TEST_F(StartupTest, FailedConnectSaysTheServerCannotBeReached) {
    // Listening and then closing yields a port number on which nothing now listens.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const auto port = closed.serverPort();
    closed.close();

    MessageBoxWatcher boxes;
    Settings settings;
    settings.server_host = "127.0.0.1";
    settings.server_port = port;
    // No client is passed in the options, so nothing here records the connect attempt.
    MainWindow window({.program_folder = folder_.path(), .settings = settings});
    window.load_window();
    // 0 records the failed connect; 1 records a working one.
    EXPECT_EQ(window.core().link.connected, 0);
    EXPECT_TRUE(boxes.boxes.empty());
    const QString unreachable = QStringLiteral("状态：服务器没开放或者网络故障！");
    EXPECT_EQ(window.controls().status_label->text(), unreachable);
    EXPECT_FALSE(window.controls().send_button->isEnabled());
    EXPECT_FALSE(window.controls().input_box->isEnabled());

    // A connect that works changes nothing else; the server's replies will.
    QTcpServer server;
    // The same port now listens, and the retry comes only from clicking the search button.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, port));
    window.controls().search_button->click();
    EXPECT_EQ(window.core().link.connected, 1);
    // The status line keeps the failure text, because the connect alone does not update it.
    EXPECT_EQ(window.controls().status_label->text(), unreachable);
    EXPECT_TRUE(boxes.boxes.empty());
}

// The outline: the 93 magenta corner pixels of the background and the
// window's rightmost column, which the 688-pixel picture does not cover.
// What an earlier run left of a write it did not finish goes at start-up.
TEST_F(StartupTest, RemovesWhatUnfinishedWritesOfTheTranscriptLeft) {
    // Named like a temporary write of message.htm. The unrelated file has the same suffix with
    // another base name, and it must stay.
    const auto leftover = folder_.path() / "message.htm.tmp-123-0";
    const auto unrelated = folder_.path() / "notes.tmp-123-0";
    ASSERT_NE(write_whole_file(leftover, "<p>half a line"), 0);
    ASSERT_NE(write_whole_file(unrelated, "mine"), 0);
    start();
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(unrelated));
    EXPECT_EQ(read_whole_file(folder_.path() / "message.htm"), welcome_block());
}

TEST_F(StartupTest, CutsTheOutlineFromTheBackgroundPicture) {
    start();
    ShapedWindow& w = window().window();
    const QImage picture = w.background_picture().to_image();
    ASSERT_EQ(picture.size(), QSize(688, 588));
    // The mask is counted over the 689 by 588 window against the 688 by 588 picture. 93 magenta
    // pixels are left out, plus the 588 pixels of the column at x = 688 that the picture does not
    // reach.
    const OutlineCount count = count_outline(w.mask(), QSize(689, 588), picture, 0xFFFF00FF);
    EXPECT_EQ(count.of_colour_left_out, 93);
    EXPECT_EQ(count.left_out, 93 + 588);
    EXPECT_FALSE(w.windowIcon().isNull());
}

TEST_F(StartupTest, EndRoutineReleasesEveryText) {
    start();
    ChatCore& core = window().core();
    // Texts set to non-empty values, so clearing them can be seen.
    core.format.bold_open = "<b>";
    core.link.stranger_id = "42";
    core.link.last_reply_text = std::string(100, 'x');
    free_global_texts(core);
    const FormatState& f = core.format;
    for (const std::string* text : std::initializer_list<const std::string*>{
             &f.size_text, &f.face_text, &f.colour_text, &f.bold_open, &f.bold_close, &f.italic_open,
             &f.italic_close, &f.underline_open, &f.underline_close, &core.link.stranger_id,
             &core.link.last_reply_text}) {
        EXPECT_EQ(*text, "");
        // A capacity no larger than an empty string's shows the memory was given back, not just
        // the length set to zero.
        EXPECT_LE(text->capacity(), std::string().capacity());
    }
    // The transcript stays on disk.
    EXPECT_EQ(read_whole_file(folder_.path() / "message.htm"), welcome_block());
}

}  // namespace
}  // namespace mivvo::testing
