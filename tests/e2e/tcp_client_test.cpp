/*
 * End-to-end checks of TcpClient against a real listening socket on the loopback address. Each
 * test pairs a LoopbackPeer, which records what every accepted socket sends and whether it closed,
 * with a ClientEvents, which counts the client's data_arrived and connection_closed signals and
 * drains the received bytes at each data event. The tests connect, exchange bytes with embedded
 * zero bytes, close from either end, reconnect and destroy the client. Results come through the Qt
 * event loop, so every check waits through wait_until, and connect_client counts as success only
 * when it returns 1.
 */
#include "shell/toolkit/tcp_client.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/event_wait.h"

namespace mivvo {
namespace {

using testing::wait_until;

// The far end of the link: a listening socket on 127.0.0.1 that keeps what
// each accepted connection sends.
class LoopbackPeer {
public:
    // Listening on port 0 lets the system choose a free port, which port() then reads back for the
    // client.
    LoopbackPeer() {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            // One newConnection signal may stand for several queued sockets, so all pending ones
            // are taken here.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // The lambdas capture an index, not a reference, because push_back may reallocate
                // the vector and move every Connection.
                const std::size_t index = connections_.size();
                connections_.push_back({socket, {}, false});
                // The socket is the context object, so these handlers are dropped when that socket
                // is destroyed.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, index] {
                    const QByteArray bytes = connections_[index].socket->readAll();
                    // Appending with an explicit size keeps zero bytes that a C-string append
                    // would cut off.
                    connections_[index].received.append(bytes.constData(), bytes.size());
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket,
                                 [this, index] { connections_[index].closed = true; });
            }
        });
    }

    int port() const { return server_.serverPort(); }

    // The index-th accepted connection, once it is there.
    QTcpSocket* connection(std::size_t index) {
        // Gives nullptr when wait_until gives up before that many connections have arrived.
        if (!wait_until([&] { return connections_.size() > index; })) return nullptr;
        return connections_[index].socket;
    }
    // Compares the whole accumulated text, so this holds only when exactly these bytes, no more,
    // have arrived.
    bool received(std::size_t index, const std::string& bytes) {
        return wait_until(
            [&] { return connections_.size() > index && connections_[index].received == bytes; });
    }
    bool closed(std::size_t index) {
        return wait_until([&] { return connections_.size() > index && connections_[index].closed; });
    }

private:
    struct Connection {
        // A QPointer turns null once the socket it watches is destroyed.
        QPointer<QTcpSocket> socket;
        std::string received;
        bool closed;
    };
    // Before the server, which outlives it: closing the sockets it owns
    // still reports to this list.
    std::vector<Connection> connections_;
    QTcpServer server_;
};

// Takes the bytes inside each data event, as the chat core does.
struct ClientEvents {
    explicit ClientEvents(TcpClient& client) {
        QObject::connect(&client, &TcpClient::data_arrived, &client, [this, &client] {
            ++data_events;
            // Each take drains the client's buffer, so one reply split over several data events
            // still adds up here.
            received += client.take_received_bytes();
        });
        QObject::connect(&client, &TcpClient::connection_closed, &client, [this] {
            ++closed_events;
            // A snapshot at close time shows which bytes had been handed over before the close
            // event.
            received_when_closed = received;
        });
    }
    int data_events = 0;
    int closed_events = 0;
    std::string received;
    std::string received_when_closed;
};

// The explicit length sends zero bytes inside the string as well.
void write(QTcpSocket* socket, const std::string& bytes) {
    socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Built with an explicit length of 9 because the text holds zero bytes that would otherwise end
// the literal early.
const std::string k_request(
    "M1\x00\x00\x00\x03"
    "\xD1\xB0\x00",
    9);
// Fifteen bytes with high bytes and a zero byte followed by more text, so a client that stops at
// the zero byte or mangles high bytes fails.
const std::string k_reply(
    "\x3E\xC8\xCB\xCA\xFD\xA3\xBA"
    "#$2\x00tail",
    15);

TEST(TcpClient, CarriesBytesBothWaysWithZeroBytesIntact) {
    const struct {
        const char* name;
        std::string host;
    } cases[] = {
        {"address", "127.0.0.1"},
        // Resolves to several addresses on most systems; the peer listens on one.
        {"host name", "localhost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackPeer peer;
        TcpClient client;
        ClientEvents events(client);

        // The result is checked before any waiting, so connect_client must report the finished
        // connect when it returns.
        ASSERT_EQ(client.connect_client(c.host, peer.port()), 1);
        QTcpSocket* far_end = peer.connection(0);
        ASSERT_NE(far_end, nullptr);

        client.send_bytes(k_request);
        EXPECT_TRUE(peer.received(0, k_request));

        write(far_end, k_reply);
        // The reply may come in more than one data event, so only the joined bytes are compared.
        EXPECT_TRUE(wait_until([&] { return events.received == k_reply; }));
        EXPECT_GE(events.data_events, 1);
        EXPECT_EQ(events.closed_events, 0);
    }
}

TEST(TcpClient, FailedConnectGivesAnotherValueAndLeavesAQuietClient) {
    int unused_port = 0;
    {
        // The probe's port is released when it goes out of scope, which leaves a port where
        // nothing is expected to listen.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        unused_port = probe.serverPort();
    }
    const struct {
        const char* name;
        std::string host;
        int port;
    } cases[] = {
        {"nothing listening", "127.0.0.1", unused_port},
        {"port 0", "127.0.0.1", 0},
        {"negative port", "127.0.0.1", -1},
        {"port beyond 16 bits", "127.0.0.1", 65536 + unused_port},
        {"empty host", "", unused_port},
        {"unresolvable host", "no-such-host.invalid", unused_port},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TcpClient client;
        ClientEvents events(client);

        // Any value other than 1 counts as failure; the test does not pin one.
        EXPECT_NE(client.connect_client(c.host, c.port), 1);
        // After a failed connect, sending, taking and closing must do nothing and raise no event.
        client.send_bytes(k_request);
        EXPECT_EQ(client.take_received_bytes(), "");
        client.close_client();
        EXPECT_EQ(events.data_events, 0);
        EXPECT_EQ(events.closed_events, 0);
    }
}

TEST(TcpClient, PeerClosingDeliversTheLastBytesThenConnectionClosedOnce) {
    LoopbackPeer peer;
    TcpClient client;
    ClientEvents events(client);
    // The core's answer to the event is to close its side.
    QObject::connect(&client, &TcpClient::connection_closed, &client, [&] { client.close_client(); });

    ASSERT_EQ(client.connect_client("127.0.0.1", peer.port()), 1);
    QTcpSocket* far_end = peer.connection(0);
    ASSERT_NE(far_end, nullptr);
    write(far_end, k_reply);
    // Qt still writes the pending reply before closing, so the client should get the bytes before
    // the close.
    far_end->disconnectFromHost();

    ASSERT_TRUE(wait_until([&] { return events.closed_events > 0; }));
    // Every reply byte was handed over through data events before connection_closed fired.
    EXPECT_EQ(events.received_when_closed, k_reply);

    // Requests after the close go nowhere and break nothing.
    client.send_bytes(k_request);
    // A second close, after the handler's own close, must not raise another event.
    client.close_client();
    EXPECT_EQ(client.take_received_bytes(), "");
    EXPECT_EQ(events.closed_events, 1);
}

TEST(TcpClient, CloseClientEndsTheConnectionWithoutAnEvent) {
    LoopbackPeer peer;
    TcpClient client;
    ClientEvents events(client);

    ASSERT_EQ(client.connect_client("127.0.0.1", peer.port()), 1);
    ASSERT_NE(peer.connection(0), nullptr);
    // A close asked for by the client itself ends the connection but emits no connection_closed.
    client.close_client();

    EXPECT_TRUE(peer.closed(0));
    client.send_bytes(k_request);
    EXPECT_EQ(events.closed_events, 0);
}

TEST(TcpClient, ConnectingAgainReplacesTheEarlierConnection) {
    LoopbackPeer first;
    LoopbackPeer second;
    TcpClient client;
    ClientEvents events(client);

    ASSERT_EQ(client.connect_client("127.0.0.1", first.port()), 1);
    QTcpSocket* first_end = first.connection(0);
    ASSERT_NE(first_end, nullptr);
    // Connecting while the first connection is live must drop that one.
    ASSERT_EQ(client.connect_client("127.0.0.1", second.port()), 1);
    QTcpSocket* second_end = second.connection(0);
    ASSERT_NE(second_end, nullptr);

    // The replaced connection is seen closed from the far end, yet closed_events stays at zero.
    EXPECT_TRUE(first.closed(0));
    client.send_bytes(k_request);
    EXPECT_TRUE(second.received(0, k_request));
    write(second_end, k_reply);
    EXPECT_TRUE(wait_until([&] { return events.received == k_reply; }));
    EXPECT_EQ(events.closed_events, 0);
}

// Each connection learns anew, from its own first message, how its peer
// ends messages: one that marks them with zero bytes after one that pauses,
// and the other way round.
TEST(TcpClient, EachConnectionLearnsHowItsPeerEndsMessages) {
    const std::string zero(1, '\0');
    struct Peer {
        const char* name;
        std::string first;
        // "a", a zero byte, "b" as one write: the messages it makes.
        std::vector<std::string> then;
    };
    // After a first message ending in a zero byte, "a", zero, "b" yields only "a" plus zero, while
    // "b" waits for its own zero byte; after a first message without one, the whole write is one
    // message.
    const Peer marks{"a peer that marks its ends", "first" + zero, {"a" + zero}};
    const Peer pauses{"a peer that pauses", "first", {"a" + zero + "b"}};
    const struct {
        const char* name;
        Peer earlier;
        Peer later;
    } cases[] = {{"pauses, then marks", pauses, marks}, {"marks, then pauses", marks, pauses}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TcpClient client;
        std::vector<std::string> messages;
        QObject::connect(&client, &TcpClient::data_arrived, &client,
                         [&] { messages.push_back(client.take_received_bytes()); });
        // The same client serves both peers in turn, so what it learnt from the earlier peer must
        // not carry over.
        for (const Peer& side : {c.earlier, c.later}) {
            SCOPED_TRACE(side.name);
            LoopbackPeer peer;
            messages.clear();
            ASSERT_EQ(client.connect_client("127.0.0.1", peer.port()), 1);
            QTcpSocket* far_end = peer.connection(0);
            ASSERT_NE(far_end, nullptr);
            write(far_end, side.first);
            // The first message is what teaches the client how this peer ends messages.
            ASSERT_TRUE(wait_until([&] { return messages.size() == 1; }));
            write(far_end, "a" + zero + "b");
            ASSERT_TRUE(wait_until([&] { return messages.size() == 1 + side.then.size(); }));
            // The first message is left out; only what the later write made is compared.
            EXPECT_EQ(std::vector<std::string>(messages.begin() + 1, messages.end()), side.then);
        }
    }
}

TEST(TcpClient, DestroyingAConnectedClientClosesTheConnection) {
    LoopbackPeer peer;
    auto client = std::make_unique<TcpClient>();
    ASSERT_EQ(client->connect_client("127.0.0.1", peer.port()), 1);
    ASSERT_NE(peer.connection(0), nullptr);
    // Destroying the client must close the socket without close_client being called.
    client.reset();
    EXPECT_TRUE(peer.closed(0));
}

}  // namespace
}  // namespace mivvo
