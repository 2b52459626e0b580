/*
 * Tests send_message. Its checks run in a fixed order — empty input, then more than 255 bytes,
 * then the alone marker — and each refusal comes before any client call. Otherwise emoticon codes
 * are converted and a chat line is built with the current format. That line is stored in front of
 * the transcript and sent after message_bytes, the identifier and "#$". The stored copy restricts
 * markup, while the sent copy goes out as built. The last test feeds the sent line to a second
 * ChatCore to show that both sides store the same text with names swapped.
 */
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
#include "core/whole_file.h"
#include "core/wire_protocol.h"
#include "tests/core/core_fixture.h"

namespace mivvo {
namespace {

using ::testing::Contains;
using testing::CoreTest;
using ::testing::Not;
using Calls = std::vector<std::string>;

// The bytes every message request starts with, compared byte for byte.
const std::string message_bytes = "\x3E\xCB\xBD\xC1\xC4\xA3\xBA\x20\x23\x24";
const std::string status_before = "status before";
const std::string chatting = gbk("状态：正在跟陌生人聊天！");

// Builds inputs by byte count; for example, 128 GBK Chinese characters of two bytes each give 256
// bytes.
std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The markup an emoticon code converts to. For example, "[/10]" becomes image("10"), which is 13 +
// 2 + 7 = 22 bytes.
std::string image(const std::string& k) { return "<img src=img/" + k + ".gif />"; }

class SendTest : public CoreTest {
protected:
    // Sets the same defaults the send reads, so line_for matches what the send builds.
    SendTest() { set_format_defaults(core.format); }

    // Also clears boxes and sent bytes, so each case sees only its own calls.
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
        // Reads core.format at call time, so it must be called after any format change, as the
        // format test does.
        return build_chat_line(core.format, converted);
    }
};

// An empty input reads the input once and shows a box without a title. The length check reads the
// input again and shows a titled box. The length is counted on the raw input before conversion, so
// 52 codes of 5 bytes (260 bytes) are refused. The alone check comes last and disables the
// controls instead of showing a box.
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
        // No refusal reaches the client, and the input stays for editing.
        EXPECT_TRUE(client.calls.empty());
        EXPECT_EQ(view.input, c.input);
        EXPECT_EQ(view.status_text, status_before);
        EXPECT_EQ(transcript(), welcome_block());
    }
}

// The 255-byte limit is inclusive: 255 letters, or 127 two-byte characters plus a letter, go out.
// Blanks, a line break and a typed separator are not treated as empty or special. Only the stored
// copy escapes the typed ampersand.
TEST_F(SendTest, SendsWhatItStores) {
    struct Case {
        const char* name;
        std::string input;
        std::string id;
        std::string converted;
        std::string stored;  // the converted text as the transcript holds it
    };
    const std::string chinese_255 = repeat(gbk("我"), 127) + "a";
    const std::string codes = repeat("[/10]", 51);
    const std::string images = repeat(image("10"), 51);
    const Case cases[] = {
        {"short text", "hi", "abc", "hi", "hi"},
        {"255 ASCII bytes", std::string(255, 'a'), "abc", std::string(255, 'a'), std::string(255, 'a')},
        {"127 Chinese characters and one letter", chinese_255, "abc", chinese_255, chinese_255},
        {"blanks only", "   ", "abc", "   ", "   "},
        {"line break only", "\r\n", "abc", "\r\n", "\r\n"},
        {"255 bytes of emoticon codes", codes, "abc", images, images},
        {"typed separator", "a#$b", "abc", "a#$b", "a#$b"},
        {"typed markup", "<b>x</b>&", "abc", "<b>x</b>&", "<b>x</b>&amp;"},
        {"empty identifier", "hi", "", "hi", "hi"},
    };
    // The input is read three times and the emoticon count once, then one caption read follows for
    // each of 28 captions. The view updates come next, and the request goes out last.
    Calls journal_of_a_send = {"view input_text", "view input_text", "view input_text",
                               "view emoticon_count"};
    journal_of_a_send.insert(journal_of_a_send.end(), 28, "view emoticon_caption");
    journal_of_a_send.insert(journal_of_a_send.end(), {"view show_transcript", "view set_input_text",
                                                       "view set_status_text", "client send_bytes"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_with(c.id, c.input);
        send_message(core);
        EXPECT_EQ(transcript(), line_for(c.stored) + welcome_block());
        EXPECT_EQ(sent_requests(), Calls{message_bytes + c.id + "#$" + line_for(c.converted)});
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
    // The 51 codes become 51 × 22 = 1122 bytes of images. The expected size adds message_bytes,
    // the 3-byte identifier, the 2-byte separator and 405 bytes the built line adds around the
    // text. So 255 typed bytes yield a line of 1527 bytes.
    EXPECT_EQ(sent_requests()[0].size(), message_bytes.size() + 3 + 2 + 405 + 51 * 22);
}

TEST_F(SendTest, LinesTakeTheFormatOfTheirMoment) {
    start_with("abc", "one");
    send_message(core);
    const std::string first = line_for("one");
    // Changing the format between sends affects only the second line; the transcript holds the
    // newest line first.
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
    // The transcript write fails, yet the line is still sent and the status set; only
    // show_transcript is skipped.
    std::filesystem::remove_all(folder.path());
    send_message(core);
    EXPECT_THAT(view.calls, Not(Contains("show_transcript")));
    EXPECT_EQ(view.input, "");
    EXPECT_EQ(view.status_text, chatting);
    EXPECT_EQ(sent_requests(), Calls{message_bytes + "abc#$" + line_for("hi")});
}

// The sender keeps its own line as the partner keeps the copy it receives,
// so that both read the same conversation: typed markup characters show as
// typed on both sides, and only the names differ. The line goes out as built.
TEST_F(SendTest, TheSenderStoresWhatThePartnerStores) {
    struct Case {
        const char* name;
        std::string input;
        std::string stored;          // the text as both transcripts hold it
        std::string closed_after{};  // what the stored line gains at its end
    };
    // clang-format off
    const Case cases[] = {
        {"a heart and a face", "I <3 you so much >_< ok", "I &lt;3 you so much &gt;_&lt; ok"},
        {"comparisons", "1<2 and 3>2", "1&lt;2 and 3&gt;2"},
        {"an ampersand and a typed entity", "fish & chips &lt;", "fish &amp; chips &amp;lt;"},
        {"a refused tag", "<font size=7>big</font>", "&lt;font size=7&gt;big</font>"},
        {"a refused script", "<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"},
        {"allowed tags", "<b>bold</b> <i>it</i>", "<b>bold</b> <i>it</i>"},
        {"an allowed picture tag and a code", "<img src=img/3.gif />[/4]", image("3") + image("4")},
        {"a refused picture", "<img src=img/28.gif />", "&lt;img src=img/28.gif /&gt;"},
        {"a tag left open behind the line's end", "</p><b>open", "</p><b>open", "</b>"},
    };
    // clang-format on
    testing::TemporaryFolder partner_folder;
    testing::RecordingView partner_view;
    testing::RecordingClient partner_client;
    // A second core with its own folder, view and client stands for the partner receiving the
    // relayed line.
    ChatCore partner(Settings{}, partner_folder.path(), partner_view, partner_client);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_with("abc", c.input);
        // Reset on every pass, so the partner's transcript holds only this case's line.
        ASSERT_NE(write_whole_file(transcript_path(partner), welcome_block()), 0);
        send_message(core);

        // Built from the raw input through the same conversion the send uses.
        const std::string built = line_for(convert_emoticon_codes(c.input, view));
        const std::string stored = line_for(c.stored) + c.closed_after;
        EXPECT_EQ(transcript(), stored + welcome_block());
        ASSERT_EQ(sent_requests(), Calls{message_bytes + "abc#$" + built});

        // What the server relays to the partner: the line after the identifier.
        partner_client.pending_reply =
            private_message_tag() + field_separator() + "9" + field_separator() + built;
        handle_server_reply(partner);
        EXPECT_EQ(read_whole_file(transcript_path(partner)), swap_perspective(stored) + welcome_block());
    }
}

// Until the re-search is answered, lines still go to the previous partner,
// into the transcript the re-search has just reset.
TEST_F(SendTest, LineBetweenReSearchAndReplyGoesToThePreviousPartner) {
    // The re-search resets the transcript but keeps "abc" until its reply. The second line
    // therefore goes to "abc" and is the only line stored. The three requests are message, search
    // and message.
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
