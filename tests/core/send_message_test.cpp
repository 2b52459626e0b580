#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/chat_line.h"
#include "core/gbk_codec.h"
#include "core/link.h"
#include "core/search.h"
#include "core/send_message.h"
#include "core/transcript.h"
#include "core/wire_protocol.h"
#include "tests/core/core_fixture.h"

namespace mivvo {
namespace {

using ::testing::Contains;
using testing::CoreTest;
using ::testing::Not;
using Calls = std::vector<std::string>;

const std::string message_bytes = "\x3E\xCB\xBD\xC1\xC4\xA3\xBA\x20\x23\x24";
const std::string status_before = "status before";
const std::string chatting = gbk("状态：正在跟陌生人聊天！");

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

std::string image(const std::string& k) { return "<img src=img/" + k + ".gif />"; }

class SendTest : public CoreTest {
protected:
    SendTest() { set_format_defaults(core.format); }

    void start_with(std::string_view id, std::string input) {
        pair_with(id);
        view.input = std::move(input);
        view.status_text = status_before;
        view.message_boxes.clear();
        client.sent.clear();
        write_transcript(welcome_block());
        forget_calls();
    }

    // The line the send must have built for the converted text.
    std::string line_for(const std::string& converted) const {
        return build_chat_line(core.format, converted);
    }
};

TEST_F(SendTest, RefusesInTheOrderOfItsChecks) {
    struct Box {
        std::string content;
        std::optional<std::string> title;
    };
    struct Case {
        const char* name;
        std::string input;
        std::string id;
        Calls calls;
        std::optional<Box> box;
    };
    const Box empty_box{gbk("不能发送空消息！"), std::nullopt};
    const Box long_box{gbk("聊天内容不能超过255个字符!"), gbk("系统提示")};
    const std::string alone = alone_marker();
    const Calls once = {"input_text", "show_message_box"};
    const Calls twice = {"input_text", "input_text", "show_message_box"};
    // clang-format off
    const Case cases[] = {
        {"empty", "", "abc", once, empty_box},
        {"empty while alone", "", alone, once, empty_box},
        {"256 ASCII bytes", std::string(256, 'a'), "abc", twice, long_box},
        {"128 Chinese characters are 256 bytes", repeat(gbk("我"), 128), "abc", twice, long_box},
        {"too long while alone", std::string(256, 'a'), alone, twice, long_box},
        {"emoticon codes counted as typed", repeat("[/10]", 52), "abc", twice, long_box},
        {"alone", "hi", alone, {"input_text", "input_text", "set_send_controls_enabled(false)"},
         std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_with(c.id, c.input);
        send_message(core);
        EXPECT_EQ(view.calls, c.calls);
        if (c.box) {
            ASSERT_EQ(view.message_boxes.size(), 1u);
            EXPECT_EQ(view.message_boxes[0].content, c.box->content);
            EXPECT_EQ(view.message_boxes[0].flags, 0);
            EXPECT_EQ(view.message_boxes[0].title, c.box->title);
        } else {
            EXPECT_TRUE(view.message_boxes.empty());
            EXPECT_FALSE(view.send_button_enabled);
            EXPECT_FALSE(view.input_box_enabled);
        }
        EXPECT_TRUE(client.calls.empty());
        EXPECT_EQ(view.input, c.input);
        EXPECT_EQ(view.status_text, status_before);
        EXPECT_EQ(transcript(), welcome_block());
    }
}

TEST_F(SendTest, SendsWhatItStores) {
    struct Case {
        const char* name;
        std::string input;
        std::string id;
        std::string converted;
    };
    const std::string chinese_255 = repeat(gbk("我"), 127) + "a";
    const Case cases[] = {
        {"short text", "hi", "abc", "hi"},
        {"255 ASCII bytes", std::string(255, 'a'), "abc", std::string(255, 'a')},
        {"127 Chinese characters and one letter", chinese_255, "abc", chinese_255},
        {"blanks only", "   ", "abc", "   "},
        {"line break only", "\r\n", "abc", "\r\n"},
        {"255 bytes of emoticon codes", repeat("[/10]", 51), "abc", repeat(image("10"), 51)},
        {"typed separator", "a#$b", "abc", "a#$b"},
        {"typed markup", "<b>x</b>&", "abc", "<b>x</b>&"},
        {"empty identifier", "hi", "", "hi"},
    };
    Calls journal_of_a_send = {"view input_text", "view input_text", "view input_text",
                               "view emoticon_count"};
    journal_of_a_send.insert(journal_of_a_send.end(), 28, "view emoticon_caption");
    journal_of_a_send.insert(journal_of_a_send.end(), {"view show_transcript", "view set_input_text",
                                                       "view set_status_text", "client send_bytes"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_with(c.id, c.input);
        send_message(core);
        const std::string line = line_for(c.converted);
        EXPECT_EQ(transcript(), line + welcome_block());
        EXPECT_EQ(sent_requests(), Calls{message_bytes + c.id + "#$" + line});
        EXPECT_EQ(journal, journal_of_a_send);
        EXPECT_EQ(view.input, "");
        EXPECT_EQ(view.status_text, chatting);
        EXPECT_TRUE(view.send_button_enabled);
        EXPECT_TRUE(view.message_boxes.empty());
    }
}

TEST_F(SendTest, EmoticonLineIsManyTimesTheTypedText) {
    start_with("abc", repeat("[/10]", 51));
    send_message(core);
    ASSERT_EQ(sent_requests().size(), 1u);
    EXPECT_EQ(sent_requests()[0].size(), message_bytes.size() + 3 + 2 + 405 + 51 * 22);
}

TEST_F(SendTest, LinesTakeTheFormatOfTheirMoment) {
    start_with("abc", "one");
    send_message(core);
    const std::string first = line_for("one");
    core.format.bold_open = "<b>";
    core.format.bold_close = "</b>";
    view.input = "two";
    send_message(core);
    const std::string second = line_for("two");
    EXPECT_NE(second.find("<b>two</b>"), std::string::npos);
    EXPECT_EQ(transcript(), second + first + welcome_block());
}

TEST_F(SendTest, UnwrittenTranscriptDoesNotStopTheSend) {
    start_with("abc", "hi");
    std::filesystem::remove_all(folder.path());
    send_message(core);
    EXPECT_THAT(view.calls, Not(Contains("show_transcript")));
    EXPECT_EQ(view.input, "");
    EXPECT_EQ(view.status_text, chatting);
    EXPECT_EQ(sent_requests(), Calls{message_bytes + "abc#$" + line_for("hi")});
}

TEST_F(SendTest, ClosedConnectionStillGetsTheLine) {
    start_with("abc", "hi");
    handle_connection_closed(core);
    send_message(core);
    EXPECT_EQ(client.calls, (Calls{"close_client", "send_bytes"}));
    EXPECT_EQ(transcript(), line_for("hi") + welcome_block());
}

// Until the re-search is answered, lines still go to the previous partner,
// into the transcript the re-search has just reset.
TEST_F(SendTest, LineBetweenReSearchAndReplyGoesToThePreviousPartner) {
    start_with("abc", "first");
    send_message(core);
    search_for_stranger(core);
    view.input = "second";
    send_message(core);
    EXPECT_EQ(transcript(), line_for("second") + welcome_block());
    ASSERT_EQ(sent_requests().size(), 3u);
    EXPECT_EQ(sent_requests()[2], message_bytes + "abc#$" + line_for("second"));
}

}  // namespace
}  // namespace mivvo
