/*
 * Drives the core's reply handling through a recording fixture. Each test sets a link state, feeds
 * one server reply through receive, and then checks the stranger identifier, the ordered view
 * calls, the status text, the transcript and the last reply text. A reply is a tag followed by
 * fields split on "#$". Field 1 carries an identifier or a count, and field 2 carries a chat line.
 * The constructor seeds the status and writes the welcome block. start_with clears recorded calls
 * so that only the reply's own calls are compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/gbk_codec.h"
#include "core/transcript.h"
#include "core/wire_protocol.h"
#include "tests/core/core_fixture.h"

namespace mivvo {
namespace {

using testing::CoreTest;
using testing::example_line;
using Calls = std::vector<std::string>;

// The trailing blank belongs to the tag: the ignored-reply cases show that a search or message tag
// without it, or with two blanks, is not recognised.
const std::string search_reply = gbk(">寻找： ");
const std::string message_reply = gbk(">私聊： ");
// Unlike the other two tags this one has no trailing blank, and the "online count tag with a
// blank" case shows that adding one makes the reply unknown.
const std::string count_reply = gbk(">人数：");
// Every case resets status_text to this value, so an unchanged status compares equal to it.
const std::string status_before = "status before";

class ReplyTest : public CoreTest {
protected:
    ReplyTest() {
        view.status_text = status_before;
        // Gives every transcript check a base, so a stored line must appear in front of the
        // welcome block.
        write_transcript(welcome_block());
    }

    // The state a test starts from; the send controls as the state has them.
    void start_with(std::string_view id, bool send_controls_enabled) {
        // One stands for an open link here; the search tests treat 0, -1 and 2 as not connected.
        core.link.connected = 1;
        core.link.stranger_id = id;
        view.send_button_enabled = view.input_box_enabled = send_controls_enabled;
        // Runs last, so the setup's own view writes are not counted among the reply's calls.
        forget_calls();
    }

    // What every reply must leave alone: it reads once, sends nothing and
    // never opens a box.
    void expect_quiet_link() {
        // A reply may make exactly one client call, the read of the received bytes.
        EXPECT_EQ(client.calls, Calls{"take_received_bytes"});
        EXPECT_TRUE(client.sent.empty());
        EXPECT_TRUE(view.message_boxes.empty());
    }
};

// Field 1 of a search reply replaces the identifier, even when empty or when it is the alone
// marker with a blank after it, since the comparison is exact. The left marker instead keeps the
// old identifier and sets left_status. The call order differs by kind: the alone marker sets the
// status before disabling the controls, while the left marker disables them first. A reply with no
// field 1 does nothing, and fields after field 1 are ignored.
TEST_F(ReplyTest, SearchReplies) {
    struct Case {
        const char* name;
        std::string before_id;
        bool before_enabled;
        std::string reply;
        std::string id;
        Calls calls;
        std::string status;
    };
    const std::string enable = "set_send_controls_enabled(true)";
    const std::string disable = "set_send_controls_enabled(false)";
    const std::string left_status = gbk("状态：陌生人已经离开！请重新寻找陌生人！");
    const std::string alone = alone_marker();
    const std::string left = left_marker();
    // clang-format off
    const Case cases[] = {
        {"partner while idle", "", false, search_reply + "#$abc", "abc",
         {enable, "focus_input_box"}, status_before},
        {"new partner while paired", "old", true, search_reply + "#$new", "new",
         {enable, "focus_input_box"}, status_before},
        {"partner while alone", alone, false, search_reply + "#$abc", "abc",
         {enable, "focus_input_box"}, status_before},
        {"alone while idle", "", false, search_reply + "#$" + alone, alone,
         {"set_status_text", disable}, alone},
        {"alone while paired", "abc", true, search_reply + "#$" + alone, alone,
         {"set_status_text", disable}, alone},
        {"left while paired", "abc", true, search_reply + "#$" + left, "abc",
         {disable, "set_status_text"}, left_status},
        {"left while idle", "", false, search_reply + "#$" + left, "",
         {disable, "set_status_text"}, left_status},
        {"left while alone", alone, false, search_reply + "#$" + left, alone,
         {disable, "set_status_text"}, left_status},
        {"no field 1", "abc", true, search_reply, "abc", {}, status_before},
        {"empty field 1", "abc", false, search_reply + "#$", "", {enable, "focus_input_box"},
         status_before},
        {"later fields ignored", "", false, search_reply + "#$abc#$" + left + "#$x", "abc",
         {enable, "focus_input_box"}, status_before},
        {"marker with a trailing blank is an identifier", "", false,
         search_reply + "#$" + alone + " ", alone + " ", {enable, "focus_input_box"},
         status_before},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_with(c.before_id, c.before_enabled);
        // Reset on every pass because earlier cases change it; for example, the alone cases leave
        // the marker itself as the status.
        view.status_text = status_before;
        receive(c.reply);
        EXPECT_EQ(core.link.stranger_id, c.id);
        EXPECT_EQ(view.calls, c.calls);
        EXPECT_EQ(view.status_text, c.status);
        // The whole reply, tag included, is kept as the last reply text.
        EXPECT_EQ(core.link.last_reply_text, c.reply);
        expect_quiet_link();
    }
}

// Field 1 becomes the identifier unless it is the left marker. Field 2, even when empty, is stored
// in front of the transcript after its markup is restricted. A line that is not a paragraph is
// wrapped in one, and the two names are exchanged. A reply with no field 2 leaves the transcript,
// the view and the status alone.
TEST_F(ReplyTest, PrivateMessages) {
    struct Case {
        const char* name;
        bool before_enabled;
        std::string reply;
        std::string id;
        std::optional<std::string> stored_line;  // nothing: the transcript is untouched
    };
    // clang-format off
    const Case cases[] = {
        {"no field 1", true, message_reply, "old", std::nullopt},
        {"two fields change the partner only", true, message_reply + "#$s9", "s9", std::nullopt},
        {"the left marker as sender is not kept", true, message_reply + "#$" + left_marker(), "old",
         std::nullopt},
        {"template line, names swapped", true,
         message_reply + "#$s9#$" + example_line("我", "陌生人", "我是陌生人"), "s9",
         example_line("陌生人", "我", "我是陌生人")},
        {"while the send controls are disabled", false,
         message_reply + "#$s9#$" + example_line("我", "陌生人", "hi"), "s9",
         example_line("陌生人", "我", "hi")},
        {"fields behind field 2 ignored", true, message_reply + "#$s9#$<p>a</p>#$<p>b</p>", "s9",
         "<p>a</p>"},
        {"markup restricted before the swap", true,
         message_reply + "#$s9#$" + gbk("<p><script>我</script>&</p>"), "s9",
         gbk("<p>&lt;script&gt;陌生人&lt;/script&gt;&amp;</p>")},
        {"a line that is no paragraph is put in one", true, message_reply + "#$s9#$x", "s9", "<p>x</p>"},
        {"empty line", true, message_reply + "#$s9#$", "s9", ""},
        {"empty sender", true, message_reply + "#$#$<p>x</p>", "", "<p>x</p>"},
        {"the left marker as sender, with a line", true, message_reply + "#$" + left_marker() + "#$<p>x</p>",
         "old", "<p>x</p>"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten on every pass; otherwise the line stored by the previous case would stay in
        // front of the welcome block.
        write_transcript(welcome_block());
        start_with("old", c.before_enabled);
        receive(c.reply);
        EXPECT_EQ(core.link.stranger_id, c.id);
        if (c.stored_line) {
            EXPECT_EQ(transcript(), *c.stored_line + welcome_block());
            // A stored line always shows the transcript first and then sets the status, whatever
            // state the send controls are in.
            EXPECT_EQ(view.calls, (Calls{"show_transcript", "set_status_text"}));
            EXPECT_EQ(view.status_text, gbk("陌生人正在跟我聊天"));
        } else {
            EXPECT_EQ(transcript(), welcome_block());
            EXPECT_EQ(view.calls, Calls{});
            EXPECT_EQ(view.status_text, status_before);
        }
        // A private message never enables or disables the send controls.
        EXPECT_EQ(view.send_button_enabled, c.before_enabled);
        expect_quiet_link();
    }
}

TEST_F(ReplyTest, PrivateMessageBeforeAnySearchIsStored) {
    // The link is not connected, yet the line is still stored and the sender named.
    core.link.connected = 0;
    view.send_button_enabled = view.input_box_enabled = false;
    forget_calls();
    receive(message_reply + "#$s1#$<p>x</p>");
    EXPECT_EQ(core.link.stranger_id, "s1");
    EXPECT_EQ(transcript(), "<p>x</p>" + welcome_block());
    EXPECT_EQ(view.calls, (Calls{"show_transcript", "set_status_text"}));
    EXPECT_FALSE(view.send_button_enabled);
}

TEST_F(ReplyTest, UnwrittenLineLeavesViewAndStatusAlone) {
    // Deleting the folder makes the transcript write fail. The identifier still changes, but no
    // view call follows, so showing the transcript and setting the status both wait on a
    // successful write.
    std::filesystem::remove_all(folder.path());
    start_with("old", true);
    receive(message_reply + "#$s9#$<p>x</p>");
    EXPECT_EQ(core.link.stranger_id, "s9");
    EXPECT_EQ(view.calls, Calls{});
    EXPECT_EQ(view.status_text, status_before);
}

// The count field is appended to the label verbatim, and the status picks one of two texts. By the
// cases, the status reads as others online when the field starts, after optional blanks, with a
// number above 1. So " 3", "2abc" and a twenty-digit number count as others online, while "1",
// "0", "-3", letters, an empty field and non-ASCII text do not.
TEST_F(ReplyTest, OnlineCounts) {
    struct Case {
        std::string count;
        bool others_online;
    };
    // clang-format off
    const Case cases[] = {
        {"2", true},    {"5", true},    {"10", true},  {"99999999999999999999", true},
        {" 3", true},   {"2abc", true}, {"1", false},  {"0", false},
        {"-3", false},  {"abc", false}, {"", false},   {gbk("很多"), false},
    };
    // clang-format on
    const std::string others = gbk("状态：服务器已正常连接，请寻找陌生人！");
    const std::string only_me = gbk("状态：目前只有自己一人在线！");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        start_with("abc", true);
        // The trailing field shows that fields after field 1 are ignored.
        receive(count_reply + "#$" + c.count + "#$ignored");
        EXPECT_EQ(view.online_count, gbk("在线人数：") + c.count);
        EXPECT_EQ(view.status_text, c.others_online ? others : only_me);
        EXPECT_EQ(view.calls, (Calls{"set_online_count_text", "set_status_text"}));
        EXPECT_EQ(core.link.stranger_id, "abc");
        expect_quiet_link();
    }
}

// A reply whose tag does not match exactly still replaces last_reply_text but makes no view call.
// A leading zero byte cuts the reply to nothing, so the text becomes empty, and bytes that are not
// valid GBK are kept as received.
TEST_F(ReplyTest, IgnoredRepliesChangeOnlyTheLastReplyText) {
    struct Case {
        const char* name;
        std::string reply;
        std::string text;
    };
    const Case cases[] = {
        {"no bytes", "", ""},
        {"zero byte first", std::string("\0", 1) + count_reply + "#$5", ""},
        {"online count without field 1", count_reply, count_reply},
        {"online count tag with a blank", count_reply + " #$5", count_reply + " #$5"},
        {"online count tag with an ASCII colon", gbk(">人数:#$5"), gbk(">人数:#$5")},
        {"search tag without its blank", gbk(">寻找：#$abc"), gbk(">寻找：#$abc")},
        {"search tag with two blanks", gbk(">寻找：  #$abc"), gbk(">寻找：  #$abc")},
        {"private message tag without its blank", gbk(">私聊：#$s#$x"), gbk(">私聊：#$s#$x")},
        {"unknown kind", "hello#$abc", "hello#$abc"},
        {"separators only", "#$#$", "#$#$"},
        {"invalid GBK", "\xFF\xFE\x81#$abc", "\xFF\xFE\x81#$abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_with("abc", true);
        // Non-empty, so the cases expecting "" prove the text was overwritten.
        core.link.last_reply_text = "earlier reply";
        receive(c.reply);
        EXPECT_EQ(core.link.last_reply_text, c.text);
        EXPECT_EQ(view.calls, Calls{});
        EXPECT_EQ(core.link.stranger_id, "abc");
        EXPECT_EQ(view.status_text, status_before);
        EXPECT_EQ(transcript(), welcome_block());
        expect_quiet_link();
    }
}

TEST_F(ReplyTest, ZeroByteEndsTheReply) {
    start_with("", false);
    // Everything from the first zero byte on is dropped, including the second tag. The count shown
    // is 5, and the last reply text stops before the zero.
    receive(count_reply + "#$5" + std::string("\0", 1) + "7#$" + search_reply);
    EXPECT_EQ(view.online_count, gbk("在线人数：5"));
    EXPECT_EQ(core.link.last_reply_text, count_reply + "#$5");

    receive(search_reply + "#$ab" + std::string("\0", 1) + "cd");
    EXPECT_EQ(core.link.stranger_id, "ab");
}

// One event is one reply, even when the server's writes arrive together.
TEST_F(ReplyTest, TwoRepliesInOneEventAreOne) {
    start_with("", false);
    // No split happens on a second tag. Field 1 runs to the next separator, so the identifier
    // becomes "abc" plus the count tag. The count label keeps its earlier 0.
    receive(search_reply + "#$abc" + count_reply + "#$3");
    EXPECT_EQ(core.link.stranger_id, "abc" + count_reply);
    EXPECT_EQ(view.online_count, gbk("在线人数：0"));
    EXPECT_EQ(view.calls, (Calls{"set_send_controls_enabled(true)", "focus_input_box"}));

    start_with("abc", true);
    // Here the count field is "3" followed by the search tag. It still reads as others online
    // because it starts with 3.
    receive(count_reply + "#$3" + search_reply + "#$xyz");
    EXPECT_EQ(view.online_count, gbk("在线人数：3") + search_reply);
    EXPECT_EQ(view.status_text, gbk("状态：服务器已正常连接，请寻找陌生人！"));
    EXPECT_EQ(core.link.stranger_id, "abc");
}

}  // namespace
}  // namespace mivvo
