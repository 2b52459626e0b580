#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <algorithm>
#include <memory>
#include <string>

#include "core/chat_line.h"
#include "core/gbk_codec.h"
#include "core/markup_restriction.h"
#include "core/reply_handler.h"
#include "core/request_key.h"
#include "core/search.h"
#include "core/send_message.h"
#include "core/transcript.h"
#include "core/wire_protocol.h"
#include "tests/e2e/chat_session.h"

namespace mivvo {
namespace {

using namespace testing;

// Runs on the sender's side exactly as send_message builds it.
std::string line_as_built(WiredClient& sender, const std::string& text) {
    return build_chat_line(sender.core.format, convert_emoticon_codes(text, sender.view));
}

TEST_F(ChatSession, EachConnectBringsTheCountToEveryone) {
    auto a = join(1);
    EXPECT_EQ(a->view.status_text, k_only_me_online);
    auto b = join(2);
    EXPECT_EQ(a->view.status_text, k_others_online);
    EXPECT_EQ(b->view.status_text, k_others_online);
}

TEST_F(ChatSession, ALoneSearchHearsThatNobodyElseIsOnline) {
    auto a = join(1);
    search_for_stranger(a->core);
    ASSERT_TRUE(wait_until([&] { return a->core.link.stranger_id == alone_marker(); }));
    EXPECT_EQ(a->view.status_text, alone_marker());
    EXPECT_FALSE(a->view.send_button_enabled);
    EXPECT_FALSE(a->view.input_box_enabled);
}

// An installation with a password of its own derives its key while the
// window comes up; a search sent at once still reaches the server sealed
// with that key.
TEST(ChatSessionPassword, AnOwnPasswordKeyedWhileTheWindowComesUpReachesTheServer) {
    ChatServerProcess server(0, QStringLiteral("XYZ"));
    ASSERT_NE(server.port(), 0) << server.log();
    WiredClient a(server.port(), "XYZ");
    prepare_request_key("XYZ");
    a.start();
    ASSERT_EQ(a.core.link.connected, 1);
    search_for_stranger(a.core);
    ASSERT_TRUE(wait_until([&] { return a.core.link.stranger_id == alone_marker(); })) << server.log();
    EXPECT_EQ(a.closed_events, 0);
}

TEST_F(ChatSession, TwoSearchesPairAndLinesCrossInEachOthersPerspective) {
    auto a = join(1);
    auto b = join(2);
    pair(*a, *b);
    EXPECT_NE(a->core.link.stranger_id, b->core.link.stranger_id);
    EXPECT_TRUE(a->view.input_focused);
    EXPECT_TRUE(b->view.input_focused);

    const struct {
        const char* name;
        WiredClient& sender;
        WiredClient& receiver;
        std::string text;
    } cases[] = {
        {"with an emoticon and markup typed as text", *a, *b, gbk("你好，陌生人！[/3] <b>&amp;")},
        {"the answer", *b, *a, gbk("我也在")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = line_as_built(c.sender, c.text);
        // Both keep the line as restricted; the receiver also swaps the names.
        const std::string stored = restrict_line_markup(line);
        const std::string received = swap_perspective(stored);
        const std::string before_sender = c.sender.transcript();
        const std::string before_receiver = c.receiver.transcript();
        c.sender.view.input = c.text;

        send_message(c.sender.core);
        EXPECT_EQ(c.sender.transcript(), stored + before_sender);
        ASSERT_TRUE(wait_until([&] { return c.receiver.transcript() == received + before_receiver; }));
        EXPECT_EQ(c.receiver.view.status_text, k_stranger_talking);
    }
}

TEST_F(ChatSession, AReSearchTellsTheOldPartnerAndStartsAFreshTranscript) {
    auto a = join(1);
    auto b = join(2);
    pair(*a, *b);
    a->view.input = gbk("在吗");
    send_message(a->core);
    ASSERT_TRUE(wait_until([&] { return b->view.status_text == k_stranger_talking; }));

    search_for_stranger(b->core);
    EXPECT_EQ(b->transcript(), welcome_block());
    EXPECT_EQ(b->view.status_text, k_searched_again);
    ASSERT_TRUE(wait_until([&] { return a->heard(k_stranger_left); }));
    EXPECT_EQ(a->view.status_text, k_stranger_left);
    EXPECT_FALSE(a->view.send_button_enabled);
    EXPECT_FALSE(a->view.input_box_enabled);
}

TEST_F(ChatSession, APartnerWhoDisconnectsIsReportedAsLeft) {
    auto a = join(1);
    auto b = join(2);
    pair(*a, *b);

    clients.erase(std::find(clients.begin(), clients.end(), a.get()));
    a.reset();
    // The new count follows the left marker and then has the status line.
    ASSERT_TRUE(wait_until([&] { return b->view.online_count == count_label(1); }));
    EXPECT_TRUE(b->heard(k_stranger_left));
    EXPECT_FALSE(b->view.send_button_enabled);
    EXPECT_EQ(b->view.status_text, k_only_me_online);
}

TEST(ChatStartUp, WithNoServerTheFirstSearchOnlyConnectsAndTheNextOneSearches) {
    int port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    WiredClient a(port);
    a.start();
    EXPECT_NE(a.core.link.connected, 1);
    EXPECT_EQ(a.view.status_text, server_unreachable_status());

    ChatServerProcess server(port);
    ASSERT_EQ(server.port(), port) << server.log();
    a.view.input = gbk("还没发");
    search_for_stranger(a.core);
    EXPECT_EQ(a.core.link.connected, 1);
    EXPECT_EQ(a.view.input, gbk("还没发"));
    ASSERT_TRUE(wait_until([&] { return a.view.online_count == count_label(1); }));

    search_for_stranger(a.core);
    ASSERT_TRUE(wait_until([&] { return a.core.link.stranger_id == alone_marker(); }));
    // Replies on one connection keep their order: had the first search sent a
    // request, its alone marker would have come first and disabled the send
    // controls once more than start-up and this one reply do.
    EXPECT_EQ(std::count(a.view.calls.begin(), a.view.calls.end(), "set_send_controls_enabled(false)"), 2);
    EXPECT_EQ(a.view.input, "");
}

// The server goes away while two clients talk: both turn sending off and
// say that the server cannot be reached, and nothing more enters either
// transcript. A search while it is away only says so again. Once it is back
// on its port, a search connects, the next one pairs, and lines arrive.
TEST(ChatServerLoss, BothClientsStopSendingAndConnectAgainWhenItIsBack) {
    auto server = std::make_unique<ChatServerProcess>();
    const int port = server->port();
    ASSERT_NE(port, 0) << server->log();
    WiredClient a(port);
    WiredClient b(port);
    for (WiredClient* c : {&a, &b}) {
        c->start();
        ASSERT_EQ(c->core.link.connected, 1);
    }
    const auto both = [&](auto condition) {
        return wait_until([&] { return condition(a) && condition(b); });
    };
    ASSERT_TRUE(both([](WiredClient& c) { return c.view.online_count == count_label(2); }));
    search_for_stranger(a.core);
    search_for_stranger(b.core);
    ASSERT_TRUE(both([](WiredClient& c) { return c.paired(); }));
    a.view.input = gbk("服务器还在");
    send_message(a.core);
    ASSERT_TRUE(wait_until([&] { return b.view.status_text == k_stranger_talking; }));
    const std::string a_transcript = a.transcript();
    const std::string b_transcript = b.transcript();

    server->stop();
    ASSERT_TRUE(both([](WiredClient& c) { return c.closed_events == 1; }));
    for (WiredClient* c : {&a, &b}) {
        EXPECT_FALSE(c->view.send_button_enabled);
        EXPECT_FALSE(c->view.input_box_enabled);
        EXPECT_EQ(c->view.status_text, server_unreachable_status());
        EXPECT_EQ(c->core.link.connected, 0);
    }

    a.view.status_text.clear();
    a.view.input = gbk("没人听");
    search_for_stranger(a.core);
    EXPECT_NE(a.core.link.connected, 1);
    EXPECT_EQ(a.view.status_text, server_unreachable_status());
    EXPECT_EQ(a.view.input, gbk("没人听"));
    EXPECT_EQ(a.transcript(), a_transcript);
    EXPECT_EQ(b.transcript(), b_transcript);

    server = std::make_unique<ChatServerProcess>(port);
    ASSERT_EQ(server->port(), port) << server->log();
    for (WiredClient* c : {&a, &b}) {
        search_for_stranger(c->core);
        EXPECT_EQ(c->core.link.connected, 1);
    }
    ASSERT_TRUE(both([](WiredClient& c) { return c.view.online_count == count_label(2); }));
    search_for_stranger(a.core);
    search_for_stranger(b.core);
    ASSERT_TRUE(both([](WiredClient& c) { return c.paired(); }));
    a.view.input = gbk("又连上了");
    send_message(a.core);
    EXPECT_TRUE(wait_until([&] { return b.transcript().find(gbk("又连上了")) != std::string::npos; }));
    EXPECT_EQ(a.closed_events, 1);
    EXPECT_EQ(b.closed_events, 1);
}

}  // namespace
}  // namespace mivvo
