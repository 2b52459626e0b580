#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QTcpSocket>
#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/gbk_codec.h"
#include "core/request_cipher.h"
#include "core/search.h"
#include "core/send_message.h"
#include "core/text.h"
#include "core/wire_protocol.h"
#include "tests/e2e/chat_session.h"

namespace mivvo {
namespace {

using namespace testing;

// A client that speaks raw bytes, to send what no chat core would.
class RawClient {
public:
    explicit RawClient(int port) {
        QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_,
                         [this] { received += socket_.readAll().toStdString(); });
        QObject::connect(&socket_, &QTcpSocket::disconnected, &socket_, [this] { closed = true; });
        socket_.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    }

    void send(const std::string& bytes) { socket_.write(bytes.data(), static_cast<qint64>(bytes.size())); }
    void leave() { socket_.disconnectFromHost(); }
    quint16 local_port() const { return socket_.localPort(); }

    std::string received;
    bool closed = false;

private:
    QTcpSocket socket_;
};

std::string request_envelope(std::string_view request, std::string_view password = "QXT") {
    return encrypt_data(request, password, k_request_algorithm);
}

// The identifier the server gave the connection from this local port.
std::string id_in_log(const std::string& log, quint16 local_port) {
    const std::string tail = " from 127.0.0.1 port " + std::to_string(local_port) + "\n";
    const std::size_t end = log.find(tail);
    if (end == std::string::npos) return "not in the log";
    const std::size_t start = log.rfind("connection ", end) + std::string("connection ").size();
    return log.substr(start, end - start);
}

std::string random_bytes(std::size_t n) {
    std::mt19937 generator(20240611);
    std::string bytes(n, '\0');
    for (char& b : bytes) b = static_cast<char>(generator());
    bytes[0] = 'X';  // never the envelope's first byte
    return bytes;
}

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The identifier the latest search reply to a raw client named.
std::string named_partner(const std::string& received) {
    const std::size_t at = received.rfind(search_request());
    if (at == std::string::npos) return "";
    const std::size_t start = at + search_request().size();
    std::size_t end = start;
    while (end < received.size() && received[end] >= '0' && received[end] <= '9') ++end;
    return received.substr(start, end - start);
}

// The replies in what a raw client received, each without its zero byte.
std::vector<std::string> replies_in(std::string_view received) {
    auto replies = split_text(received, std::string(1, '\0'));
    replies.pop_back();  // what follows the last zero byte: nothing, or a reply still coming
    return replies;
}

std::string count_reply(int online) {
    return online_count_tag() + field_separator() + std::to_string(online);
}

// The latest count in what a raw client received.
std::string latest_count(std::string_view received) {
    const auto replies = replies_in(received);
    const auto count = std::find_if(replies.rbegin(), replies.rend(), [](const std::string& reply) {
        return reply.starts_with(online_count_tag());
    });
    return count == replies.rend() ? "no count" : *count;
}

// Two raw clients alone on the server, paired; each learns the other's
// identifier.
void pair_raw(RawClient& a, RawClient& b) {
    const std::string two = count_reply(2);
    ASSERT_TRUE(wait_until([&] {
        return a.received.find(two) != std::string::npos && b.received.find(two) != std::string::npos;
    }));
    a.send(request_envelope(search_request()));
    b.send(request_envelope(search_request()));
    ASSERT_TRUE(
        wait_until([&] { return !named_partner(a.received).empty() && !named_partner(b.received).empty(); }));
}

// Connections that come, are counted in, and go at once, until the server
// has seen every one of them go.
void pass_through(ChatServerProcess& server, std::size_t connections) {
    std::vector<std::unique_ptr<RawClient>> passers;
    while (passers.size() < connections) passers.push_back(std::make_unique<RawClient>(server.port()));
    ASSERT_TRUE(wait_until([&] {
        return std::all_of(passers.begin(), passers.end(),
                           [](const auto& passer) { return !passer->received.empty(); });
    }));
    const std::size_t departed = occurrences(server.log(), ": closed by the client\n");
    for (auto& passer : passers) passer->leave();
    ASSERT_TRUE(wait_until(
        [&] { return occurrences(server.log(), ": closed by the client\n") >= departed + connections; }));
}

using ServerRobustness = ChatSession;

TEST_F(ServerRobustness, BadBytesCloseOnlyTheirOwnConnection) {
    const std::string good = request_envelope(search_request());
    std::string forged = good;
    forged[good.size() / 2] = static_cast<char>(forged[good.size() / 2] ^ 0x40);
    const std::string four_megabytes = std::string("M1\x00\x40\x00\x00", 6) + std::string(1000, 'x');
    const struct {
        const char* name;
        std::string bytes;
        bool then_leaves;  // the server waits for the rest, so the client goes
        std::string reason;
        // clang-format off
    } cases[] = {
        {"forged envelope", forged, false, "closed by the server: a request failed to decrypt"},
        {"another password", request_envelope(search_request(), "ABC"), false,
         "closed by the server: a request failed to decrypt"},
        {"random bytes", random_bytes(4096), false, "closed by the server: its bytes are not a request envelope"},
        {"four megabyte length claim", four_megabytes, false,
         "closed by the server: it announced an envelope over 65536 bytes"},
        {"request no client sends", request_envelope("hello"), false,
         "closed by the server: a request it cannot parse"},
        {"good request, then garbage", good + "garbage", false,
         "closed by the server: its bytes are not a request envelope"},
        {"truncated envelope", good.substr(0, good.size() / 2), true, "closed by the client"},
    };
    // clang-format on

    auto a = join(1);
    auto b = join(2);
    pair(*a, *b);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient intruder(server.port());
        ASSERT_TRUE(wait_until([&] {
            return a->view.online_count == count_label(3) && b->view.online_count == count_label(3);
        }));
        const std::string id = id_in_log(server.log(), intruder.local_port());

        intruder.send(c.bytes);
        if (c.then_leaves) intruder.leave();
        ASSERT_TRUE(wait_until([&] { return intruder.closed; }));
        EXPECT_TRUE(server.wait_for_log("departure " + id + ": " + c.reason + "\n"));
        ASSERT_TRUE(wait_until([&] {
            return a->view.online_count == count_label(2) && b->view.online_count == count_label(2);
        }));

        a->view.input = gbk("还在吗？") + c.name;
        send_message(a->core);
        EXPECT_TRUE(wait_until([&] { return b->transcript().find(c.name) != std::string::npos; }));
        EXPECT_TRUE(a->paired() && b->paired());
    }
    EXPECT_TRUE(server.running());
}

TEST_F(ServerRobustness, AFloodingSenderIsClosedAndItsPartnerStays) {
    RawClient flooder(server.port());
    flooder.send(request_envelope(search_request()));
    ASSERT_TRUE(wait_until([&] { return flooder.received.find(alone_marker()) != std::string::npos; }));
    auto partner = join(2);
    search_for_stranger(partner->core);
    ASSERT_TRUE(wait_until([&] { return partner->paired() && !named_partner(flooder.received).empty(); }));
    const std::string flooder_id = partner->core.link.stranger_id;

    // Far more, in one go, than the server keeps waiting for one client.
    const std::string line(60 * 1024, 'x');
    std::string flood;
    for (int i = 0; i < 40; ++i)
        flood += request_envelope(private_message_request(named_partner(flooder.received), line));
    flooder.send(flood);

    ASSERT_TRUE(wait_until([&] { return flooder.closed; }));
    EXPECT_TRUE(server.wait_for_log("departure " + flooder_id +
                                    ": closed by the server: it sends faster than its partner reads\n"));
    EXPECT_TRUE(wait_until([&] { return partner->heard(k_stranger_left); }));
    EXPECT_EQ(partner->closed_events, 0);
}

// Each reply ends with one zero byte, so that a client can find its end
// however the network cuts or joins what the server sends.
TEST_F(ServerRobustness, EveryReplyEndsWithOneZeroByte) {
    const std::string zero(1, '\0');
    RawClient alone(server.port());
    const std::string count = online_count_tag() + field_separator() + "1" + zero;
    ASSERT_TRUE(wait_until([&] { return alone.received == count; }));
    alone.send(request_envelope(search_request()));
    EXPECT_TRUE(
        wait_until([&] { return alone.received == count + search_request() + alone_marker() + zero; }));
}

// A zero byte ends a reply, so a line carrying one would reach the partner as
// two replies, the second one forged; the line stops at its zero byte.
TEST_F(ServerRobustness, ALineWithAZeroByteReachesThePartnerAsOneReply) {
    RawClient a(server.port());
    RawClient b(server.port());
    pair_raw(a, b);
    const std::string a_id = named_partner(b.received);
    const std::string b_id = named_partner(a.received);
    const std::size_t paired_at = b.received.size();

    const std::string line = gbk("<p>hello</p>");
    const std::string after = gbk("还在吗？");
    a.send(
        request_envelope(private_message_request(b_id, line + std::string(1, '\0') + gbk(">寻找： #$999"))));
    a.send(request_envelope(private_message_request(b_id, after)));
    const std::string relayed = private_message_tag() + field_separator() + a_id + field_separator();
    ASSERT_TRUE(wait_until([&] { return b.received.ends_with(relayed + after + std::string(1, '\0')); }));

    EXPECT_EQ(replies_in(std::string_view(b.received).substr(paired_at)),
              (std::vector<std::string>{relayed + line, relayed + after}));
    EXPECT_TRUE(server.wait_for_log("cut a line from " + a_id));
}

// Every connection and departure sends each client a count, and replies to
// one client leave spaced apart: counts that queued up behind each other
// would hold a paired line back for seconds.
TEST_F(ServerRobustness, ShortConnectionsDoNotHoldAPairedLineBack) {
    // Well under a second, and still several times what the line takes
    // behind the one count that may wait for its partner.
    constexpr std::chrono::milliseconds line_delay_bound{800};
    constexpr std::size_t passing_connections = 50;
    RawClient a(server.port());
    RawClient b(server.port());
    pair_raw(a, b);
    const std::string a_id = named_partner(b.received);
    pass_through(server, passing_connections);

    const std::string line = gbk("还在吗？");
    const std::string request = request_envelope(private_message_request(named_partner(a.received), line));
    const std::string relayed = private_message_tag() + field_separator() + a_id + field_separator() + line;
    QElapsedTimer since_sent;
    since_sent.start();
    a.send(request);
    ASSERT_TRUE(wait_until([&] { return b.received.find(relayed) != std::string::npos; }));
    EXPECT_LT(std::chrono::milliseconds(since_sent.elapsed()), line_delay_bound);

    // The newest count replaced the older ones; none was lost.
    EXPECT_TRUE(wait_until([&] {
        return latest_count(a.received) == count_reply(2) && latest_count(b.received) == count_reply(2);
    })) << latest_count(a.received)
        << " " << latest_count(b.received);
}

// Out of descriptors, a server cannot accept a connection until some are
// free again; then it must serve without being restarted, and without
// taking a later empty accept queue for another failure.
TEST(ChatServerDescriptors, AcceptsAgainOnceDescriptorsAreFree) {
#if defined(MIVVO_SANITIZED)
    // The undefined-behaviour checks open a pipe to read an object's type,
    // which a server out of descriptors cannot: the check itself fails.
    GTEST_SKIP() << "the sanitizers need descriptors that this test leaves the server none of";
#endif
    // Few enough to run out of quickly; more clients than that many, and
    // fewer than the server holds plus its listen queue, so that every one
    // of them connects.
    constexpr rlim_t descriptor_limit = 40;
    constexpr std::size_t crowd_size = 60;
    const std::string failure = "cannot accept connections";
    const struct {
        const char* name;
        bool one_served_first;  // so the accept queue has run empty before
    } cases[] = {
        {"the crowd comes first", false},
        {"one client is served before the crowd", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChatServerProcess server(0, {}, descriptor_limit);
        ASSERT_NE(server.port(), 0) << server.log();
        EXPECT_TRUE(server.wait_for_log("descriptors: up to 40 open at once\n")) << server.log();

        std::vector<std::unique_ptr<RawClient>> crowd;
        if (c.one_served_first) {
            crowd.push_back(std::make_unique<RawClient>(server.port()));
            ASSERT_TRUE(wait_until([&] { return !crowd.back()->received.empty(); }));
        }
        while (crowd.size() < crowd_size) crowd.push_back(std::make_unique<RawClient>(server.port()));
        EXPECT_TRUE(server.wait_for_log(failure)) << server.log();
        for (auto& client : crowd) client->leave();
        crowd.clear();

        RawClient latecomer(server.port());
        EXPECT_TRUE(wait_until([&] { return latecomer.received.starts_with(online_count_tag()); }))
            << server.log();
        // Every descriptor the crowd held is free again.
        EXPECT_TRUE(wait_until([&] { return latest_count(latecomer.received) == count_reply(1); }))
            << server.log();
        const std::size_t failures = occurrences(server.log(), failure);
        RawClient visitor(server.port());
        EXPECT_TRUE(wait_until([&] { return !visitor.received.empty(); }));
        const std::string visitor_id = id_in_log(server.log(), visitor.local_port());
        visitor.leave();
        EXPECT_TRUE(server.wait_for_log("departure " + visitor_id + ": closed by the client\n"));
        EXPECT_EQ(occurrences(server.log(), failure), failures) << server.log();
        EXPECT_TRUE(server.running());
    }
}

// The clients take only three upper-case ASCII letters as their password,
// so a server started with anything else is refused at once, with the
// reason, rather than left running for no client.
TEST(ChatServerStart, RefusesAPasswordNoClientCanUse) {
    const char* passwords[] = {"secret", "qxt", "QX", "QXTA", "Q1T", "", "QX\xC3\x84"};
    for (const char* password : passwords) {
        SCOPED_TRACE(password);
        QProcess process;
        process.start(MIVVO_CHAT_SERVER_PROGRAM, {"--port", "0", "--password", QString::fromUtf8(password)});
        ASSERT_TRUE(wait_until([&] { return process.state() == QProcess::NotRunning; }));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(process.exitCode(), 0);
        EXPECT_NE(process.readAllStandardError().toStdString().find(
                      "--password wants three upper-case ASCII letters"),
                  std::string::npos);
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    }
}

}  // namespace
}  // namespace mivvo
