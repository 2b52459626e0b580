/*
 * Tests search_for_stranger. When connected is 1, it reads the count label, clears the input and
 * sends one search request. If an identifier is held, including the alone marker, the request also
 * names that identifier followed by again_bytes; the transcript is then reset to the welcome block
 * and the status set to searched_again. With any other connected value it only connects to
 * localhost:14141 and reports a failure in the status. The journal interleaves view and client
 * calls in one ordered list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gbk_codec.h"
#include "core/link.h"
#include "core/search.h"
#include "core/transcript.h"
#include "core/wire_protocol.h"
#include "tests/core/core_fixture.h"

namespace mivvo {
namespace {

using testing::CoreTest;
using Calls = std::vector<std::string>;

// The exact bytes a request must hold, compared byte for byte.
const std::string search_bytes = "\x3E\xD1\xB0\xD5\xD2\xA3\xBA\x20\x23\x24";
const std::string again_bytes = "\x23\x24\xD6\xD8\xD0\xC2\xD1\xB0\xD5\xD2\xC4\xB0\xC9\xFA\xC8\xCB";
const std::string status_before = "status before";
const std::string searched_again = gbk("已经重新寻找到了陌生人！");
const std::string server_down = gbk("状态：服务器没开放或者网络故障！");

class SearchTest : public CoreTest {
protected:
    // A nonzero count keeps the zero-count warning off unless a case sets zero.
    SearchTest() { view.online_count = gbk("在线人数：3"); }

    void start_with(int connected, std::string_view id, bool send_controls_enabled) {
        // The draft in the input and the earlier line in the transcript make both the clearing of
        // the input and the transcript reset visible.
        view.input = "draft";
        view.status_text = status_before;
        core.link.connected = connected;
        core.link.stranger_id = id;
        view.send_button_enabled = view.input_box_enabled = send_controls_enabled;
        write_transcript("<p>earlier</p>" + welcome_block());
        forget_calls();
    }
};

TEST_F(SearchTest, InEveryPairingState) {
    struct Case {
        const char* name;
        int connected;
        std::string id;
        bool enabled;
        Calls journal;
        std::vector<std::string> requests;
    };
    // The count is read first, then the input cleared, then the request sent; a re-search adds the
    // transcript and status updates after the send.
    const Calls asks = {"view online_count_text", "view set_input_text", "client send_bytes"};
    Calls asks_again = asks;
    asks_again.insert(asks_again.end(), {"view show_transcript", "view set_status_text"});
    const std::string alone = alone_marker();
    // clang-format off
    const Case cases[] = {
        {"connected_idle", 1, "", false, asks, {search_bytes}},
        {"alone", 1, alone, false, asks_again, {search_bytes + alone + again_bytes}},
        {"paired", 1, "abc", true, asks_again, {search_bytes + "abc" + again_bytes}},
        {"stranger_left", 1, "abc", false, asks_again, {search_bytes + "abc" + again_bytes}},
        {"paired with one-byte identifier", 1, "7", true, asks_again,
         {search_bytes + "7" + again_bytes}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_with(c.connected, c.id, c.enabled);
        // Cleared here so sent_requests holds only this case's request.
        client.sent.clear();
        search_for_stranger(core);
        EXPECT_EQ(journal, c.journal);
        EXPECT_EQ(sent_requests(), c.requests);
        EXPECT_EQ(view.input, "");
        // The search changes no state by itself: the reply does.
        EXPECT_EQ(core.link.stranger_id, c.id);
        EXPECT_EQ(view.send_button_enabled, c.enabled);
        // An empty identifier means a first search: the transcript and status stay as they were.
        if (c.id.empty()) {
            EXPECT_EQ(transcript(), "<p>earlier</p>" + welcome_block());
            EXPECT_EQ(view.status_text, status_before);
        } else {
            EXPECT_EQ(transcript(), welcome_block());
            EXPECT_EQ(view.status_text, searched_again);
        }
    }
    // After the loop this is the last case's request, 10 + 1 + 16 = 27 bytes, which pins the
    // lengths of both byte constants.
    EXPECT_EQ(sent_requests().front().size(), 27u);
}

// A connect that fails says so in the status line; one that succeeds
// changes nothing else.
TEST_F(SearchTest, WhileNotConnectedOnlyConnects) {
    // Any value other than 1 means not connected, and the connect result becomes the new connected
    // value.
    for (const int connected : {0, -1, 2}) {
        for (const int result : {1, 0}) {
            SCOPED_TRACE(std::to_string(connected) + " then " + std::to_string(result));
            start_with(connected, "", false);
            client.connect_result = result;
            search_for_stranger(core);
            Calls expected = {"client connect_client localhost:14141"};
            if (result != 1) expected.push_back("view set_status_text");
            EXPECT_EQ(journal, expected);
            EXPECT_EQ(core.link.connected, result);
            EXPECT_TRUE(client.sent.empty());
            EXPECT_EQ(view.input, "draft");
            EXPECT_EQ(view.status_text, result == 1 ? status_before : server_down);
            EXPECT_EQ(transcript(), "<p>earlier</p>" + welcome_block());
        }
    }
}

// One click either connects or sends, never both. After a failed start-up connect, the first
// search only connects and the second sends.
TEST_F(SearchTest, AfterAFailedStartUpConnectTheNextSearchSends) {
    client.connect_result = 0;
    connect_to_server(core);
    client.connect_result = 1;
    search_for_stranger(core);
    EXPECT_TRUE(client.sent.empty());
    search_for_stranger(core);
    EXPECT_EQ(client.calls,
              (Calls{"connect_client localhost:14141", "connect_client localhost:14141", "send_bytes"}));
    EXPECT_EQ(sent_requests(), Calls{search_bytes});
}

// After a lost connection a search connects again, as at start-up; the one
// after it searches, naming the partner held before.
TEST_F(SearchTest, AfterTheConnectionClosedTheNextSearchConnectsAgain) {
    start_with(1, "abc", true);
    // Closing calls close_client but keeps the identifier, so the search after the reconnect names
    // "abc".
    handle_connection_closed(core);
    search_for_stranger(core);
    EXPECT_EQ(client.calls, (Calls{"close_client", "connect_client localhost:14141"}));
    EXPECT_TRUE(client.sent.empty());
    EXPECT_EQ(view.input, "draft");
    EXPECT_EQ(core.link.connected, 1);

    search_for_stranger(core);
    EXPECT_EQ(sent_requests(), Calls{search_bytes + "abc" + again_bytes});
    EXPECT_EQ(view.input, "");
}

// Every call sends, with no merging of repeated clicks.
TEST_F(SearchTest, EveryClickSendsOneRequest) {
    start_with(1, "", false);
    for (int i = 0; i < 3; ++i) search_for_stranger(core);
    EXPECT_EQ(sent_requests(), (Calls{search_bytes, search_bytes, search_bytes}));
}

// The warning needs the label to equal the zero label exactly: "00", a trailing blank or an ASCII
// colon do not warn.
TEST_F(SearchTest, WarnsOnlyWhileTheCountReadsExactlyZero) {
    struct Case {
        std::string label;
        bool warns;
    };
    // clang-format off
    const Case cases[] = {
        {gbk("在线人数：0"), true},
        {gbk("在线人数：00"), false},
        {gbk("在线人数：1"), false},
        {gbk("在线人数："), false},
        {gbk("在线人数：0 "), false},
        {gbk("在线人数:0"), false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        start_with(1, "", false);
        client.sent.clear();
        view.online_count = c.label;
        search_for_stranger(core);
        EXPECT_EQ(view.status_text, c.warns ? server_down : status_before);
        // The request goes out either way.
        EXPECT_EQ(sent_requests(), Calls{search_bytes});
    }
}

// The warning is set before the input is cleared, and searched_again then overwrites it after the
// send, so the status is set twice.
TEST_F(SearchTest, ReSearchReplacesTheWarning) {
    start_with(1, "abc", true);
    view.online_count = gbk("在线人数：0");
    search_for_stranger(core);
    EXPECT_EQ(journal, (Calls{"view online_count_text", "view set_status_text", "view set_input_text",
                              "client send_bytes", "view show_transcript", "view set_status_text"}));
    EXPECT_EQ(view.status_text, searched_again);
}

}  // namespace
}  // namespace mivvo
