#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "tools/chat-server/chat_room.h"
#include "tools/chat-server/envelope_stream.h"

class QTcpSocket;
class QTimer;

namespace mivvo {

// Every reply ends with one zero byte, written with it. A client that splits
// what it reads at zero bytes finds each reply however the network cuts or
// joins them; one that takes each read as one reply already stops its text
// at a zero byte.
inline constexpr char k_reply_end = '\0';

// A client that takes whatever one read brings as one reply reads two
// replies that reach it together as one garbled reply (a partner leaving,
// then the new count, would read as a new partner). Such clients are still
// about, so replies to one client leave at least this far apart, which their
// reads easily keep up with. Without it, a fast reader on this machine got a
// departure and the count that follows it in one read one time in five.
inline constexpr std::chrono::milliseconds k_reply_gap{100};

// Replies one client has waiting or unsent, at most. A line that would pass
// it closes its sender, which floods; any other reply closes the client,
// which has stopped reading. Either way the server's memory stays bounded.
inline constexpr std::size_t k_max_pending_bytes = 1024 * 1024;

// How long accepting rests after an accept failed. QTcpServer stops
// accepting after such a failure, and the usual one, descriptors running
// out, ends only as clients go; trying again at once would spin on it.
inline constexpr std::chrono::milliseconds k_accept_retry_delay{200};

// The chat room on TCP: one connection per client, requests decrypted with
// the shared password, each reply written in one piece with its zero byte. A connection whose
// bytes are not a request is closed alone; every other client carries on.
// One line to the log per connection, pairing and departure, and one when
// accepting starts to fail.
class ChatServer final : public QObject {
    Q_OBJECT
public:
    explicit ChatServer(std::string password, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port);
    QString error_text() const { return listener_.errorString(); }
    QHostAddress address() const { return listener_.serverAddress(); }
    quint16 port() const { return listener_.serverPort(); }

private:
    struct Connection {
        QTcpSocket* socket;
        QTimer* pacer;  // runs while the next reply waits for its turn
        EnvelopeStream stream;
        std::deque<std::string> waiting;
        std::size_t waiting_bytes = 0;
        QElapsedTimer since_last_reply;
    };

    void accept_connections();
    void accept_failed();
    void read_requests(const std::string& id);
    // Queues the room's replies to the remaining clients; deliver() sends them.
    void remove(const std::string& id, const std::string& reason);
    void deliver();
    void send_due(const std::string& id);

    const std::string password_;
    QTcpServer listener_;
    QTimer* accept_retry_;
    // From a failed accept to the next that succeeds: logged once, not at
    // every try.
    bool accept_failing_ = false;
    ChatRoom room_;
    std::map<std::string, Connection> connections_;
};

// One line on standard error.
void log_line(const std::string& line);

}  // namespace mivvo
