#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <chrono>
#include <cstddef>
#include <map>
#include <string>

#include "tools/chat-server/chat_room.h"
#include "tools/chat-server/envelope_stream.h"
#include "tools/chat-server/listener.h"
#include "tools/chat-server/reply_queue.h"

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
    QString error_text() const { return listener_.error_text(); }
    QHostAddress address() const { return listener_.address(); }
    quint16 port() const { return listener_.port(); }

private:
    struct Connection {
        QTcpSocket* socket;
        QTimer* pacer;  // runs while the next reply waits for its turn
        EnvelopeStream stream;
        ReplyQueue waiting;
        QElapsedTimer since_last_reply;
    };

    void add_connection(QTcpSocket* socket);
    void read_requests(const std::string& id);
    // Queues the room's replies to the remaining clients; deliver() sends them.
    void remove(const std::string& id, const std::string& reason);
    void deliver();
    void send_due(const std::string& id);

    const std::string password_;
    Listener listener_;
    ChatRoom room_;
    std::map<std::string, Connection> connections_;
};

// One line on standard error.
void log_line(const std::string& line);

}  // namespace mivvo
