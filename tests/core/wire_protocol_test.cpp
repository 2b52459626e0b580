/*
 * Tests the wire protocol's fixed texts, the requests built from them, and reply_kind's
 * classification of a split reply. It also tests connect_to_server, send_request and
 * handle_connection_closed against the recording client and view from CoreTest. Expected bytes are
 * mostly given in hex, so any change in encoding shows. The last test swaps in other settings to
 * show that host, port and password are taken from Settings, not fixed.
 */
#include "core/wire_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gbk_codec.h"
#include "core/link.h"
#include "core/text.h"
#include "tests/core/core_fixture.h"

namespace mivvo {
namespace {

using testing::CoreTest;

TEST(WireProtocol, FixedTextsHaveTheirBytes) {
    struct Case {
        const char* name;
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"separator", field_separator(), "\x23\x24"},
        {"search tag", search_tag(), "\x3E\xD1\xB0\xD5\xD2\xA3\xBA\x20"},
        {"private message tag", private_message_tag(), "\x3E\xCB\xBD\xC1\xC4\xA3\xBA\x20"},
        {"online count tag", online_count_tag(), "\x3E\xC8\xCB\xCA\xFD\xA3\xBA"},
        {"alone marker", alone_marker(), gbk("目前只有自己在线！")},
        {"left marker", left_marker(), gbk("陌生人已经离开！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.bytes);
    }
    // These are sizes in bytes. Each GBK character here takes two, so 9 characters give 18 and 8
    // give 16.
    EXPECT_EQ(alone_marker().size(), 18u);
    EXPECT_EQ(left_marker().size(), 16u);
}

TEST(WireProtocol, RequestsAreTheirFieldsJoinedAndNothingElse) {
    // The search and message texts are each a tag followed directly by the two-byte separator.
    // again starts with the separator.
    const std::string search = "\x3E\xD1\xB0\xD5\xD2\xA3\xBA\x20\x23\x24";
    const std::string message = "\x3E\xCB\xBD\xC1\xC4\xA3\xBA\x20\x23\x24";
    const std::string again = "\x23\x24\xD6\xD8\xD0\xC2\xD1\xB0\xD5\xD2\xC4\xB0\xC9\xFA\xC8\xCB";
    struct Case {
        const char* name;
        std::string request;
        std::string bytes;
    };
    // clang-format off
    const Case cases[] = {
        {"search", search_request(), search},
        {"re-search", re_search_request("7"), search + "7" + again},
        {"re-search with the alone marker", re_search_request(alone_marker()),
         search + alone_marker() + again},
        {"re-search with an empty identifier", re_search_request(""), search + again},
        {"private message", private_message_request("abc", "<p>x</p>"),
         message + "abc#$<p>x</p>"},
        {"private message holding the separator", private_message_request("a#$b", "x#$y"),
         message + "a#$b#$x#$y"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.request, c.bytes);
    }
    // The 27 bytes are 10 of search, 1 for "7" and 16 of again.
    EXPECT_EQ(re_search_request("7").size(), 27u);
}

TEST(WireProtocol, ReplyKindIsDecidedOnTheWholeFirstField) {
    const std::string tag_search = gbk(">寻找： ");
    const std::string tag_message = gbk(">私聊： ");
    const std::string tag_count = gbk(">人数：");
    struct Case {
        const char* name;
        std::string reply;
        ReplyKind kind;
    };
    // reply_kind compares the whole first field against each tag. An extra or missing blank, an
    // ASCII colon, a leading blank or a missing bracket all give none.
    const Case cases[] = {
        {"search", tag_search + "#$abc", ReplyKind::search},
        {"search without field 1", tag_search, ReplyKind::search},
        {"private message", tag_message + "#$a#$line", ReplyKind::private_message},
        {"online count", tag_count + "#$5", ReplyKind::online_count},
        {"search tag without its blank", gbk(">寻找：") + "#$abc", ReplyKind::none},
        {"search tag with a second blank", tag_search + " #$abc", ReplyKind::none},
        {"search tag with an ASCII colon", gbk(">寻找: ") + "#$abc", ReplyKind::none},
        {"search tag behind a blank", " " + tag_search + "#$abc", ReplyKind::none},
        {"private message tag without its blank", gbk(">私聊：") + "#$a#$x", ReplyKind::none},
        {"online count tag with a blank", tag_count + " #$5", ReplyKind::none},
        {"online count tag with an ASCII colon", gbk(">人数:") + "#$5", ReplyKind::none},
        {"tag without its angle bracket", gbk("人数：") + "#$5", ReplyKind::none},
        {"empty", "", ReplyKind::none},
        {"separator first", "#$" + tag_search, ReplyKind::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reply_kind(split_text(c.reply, field_separator())), c.kind);
    }
    // An empty field list gives none rather than reading past the end.
    EXPECT_EQ(reply_kind({}), ReplyKind::none);
}

class LinkTest : public CoreTest {};

// Only a failed connect shows anything: the status that the server cannot
// be reached.
TEST_F(LinkTest, ConnectKeepsWhateverTheClientGives) {
    // Only 1 counts as success. Every other result, including 2, sets the unreachable status, and
    // link.connected keeps the raw value. The default settings give localhost:14141.
    for (const int result : {1, 0, -1, 2}) {
        SCOPED_TRACE(result);
        forget_calls();
        view.status_text = "before";
        client.connect_result = result;
        connect_to_server(core);
        EXPECT_EQ(core.link.connected, result);
        EXPECT_EQ(client.calls, std::vector<std::string>{"connect_client localhost:14141"});
        if (result == 1) {
            EXPECT_TRUE(view.calls.empty());
        } else {
            EXPECT_EQ(view.calls, std::vector<std::string>{"set_status_text"});
            EXPECT_EQ(view.status_text, server_unreachable_status());
        }
    }
}

TEST_F(LinkTest, OneRequestIsOneEnvelopeInOneWrite) {
    // Each request is sent with a single send_bytes call.
    send_request(core, search_request());
    send_request(core, private_message_request("a", "b"));
    EXPECT_EQ(client.calls, (std::vector<std::string>{"send_bytes", "send_bytes"}));
    ASSERT_EQ(client.sent.size(), 2u);
    // Nothing framed around the envelope: its own length covers every byte.
    EXPECT_EQ(envelope_size(client.sent[0]), client.sent[0].size());
    EXPECT_EQ(sent_requests(),
              (std::vector<std::string>{search_request(), private_message_request("a", "b")}));
}

// A closed connection is not left looking usable: sending is turned off,
// the status line says the server cannot be reached, and the next search
// connects again. The partner held is kept.
TEST_F(LinkTest, ClosedConnectionTurnsSendingOffAndSaysSo) {
    // The partner "abc" is set first, so the test can show it survives the close.
    pair_with("abc");
    view.status_text = "before";
    handle_connection_closed(core);
    // The journal records the order: the client is closed before the send controls are turned off
    // and the status text is set.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"client close_client", "view set_send_controls_enabled(false)",
                                        "view set_status_text"}));
    EXPECT_EQ(view.status_text, gbk("状态：服务器没开放或者网络故障！"));
    EXPECT_EQ(core.link.connected, 0);
    EXPECT_EQ(core.link.stranger_id, "abc");
    EXPECT_FALSE(view.send_button_enabled);
    EXPECT_FALSE(view.input_box_enabled);
}

class OtherSettingsTest : public CoreTest {
protected:
    // All three fields differ from the defaults, so any of them still taken from the defaults
    // would fail the test.
    static Settings other() {
        Settings s;
        s.server_host = "chat.example";
        s.server_port = 2000;
        s.request_password = "ABC";
        return s;
    }
    OtherSettingsTest() : CoreTest(other()) {}
};

TEST_F(OtherSettingsTest, LinkUsesTheSettings) {
    connect_to_server(core);
    send_request(core, search_request());
    EXPECT_EQ(client.calls, (std::vector<std::string>{"connect_client chat.example:2000", "send_bytes"}));
    ASSERT_EQ(client.sent.size(), 1u);
    // Decrypting with the configured password recovers the request. Decrypting with the default
    // password gives nullopt, which shows the request was encrypted with "ABC".
    EXPECT_EQ(decrypt_data(client.sent[0], "ABC", k_request_algorithm), search_request());
    EXPECT_EQ(decrypt_data(client.sent[0], "QXT", k_request_algorithm), std::nullopt);
}

}  // namespace
}  // namespace mivvo
