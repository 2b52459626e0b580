#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <cstddef>
#include <map>
#include <string>

#include "tools/chat-server/chat_room.h"
#include "tools/chat-server/envelope_stream.h"

class QTcpSocket;

namespace mivvo {

// Replies a client has not read yet, beyond which it is dropped: a client
// that stops reading must not make the server hold its partner's messages
// without end.
inline constexpr std::size_t k_max_unsent_bytes = 1024 * 1024;

// The chat room on TCP: one connection per client, requests decrypted with
// the shared password, each reply written in one piece. A connection whose
// bytes are not a request is closed alone; every other client carries on.
// One line to the log per connection, pairing and departure.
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
        EnvelopeStream stream;
    };

    void accept_connections();
    void read_requests(const std::string& id);
    // Queues the room's replies to the remaining clients; deliver() writes them.
    void remove(const std::string& id, const std::string& reason);
    void deliver();

    const std::string password_;
    QTcpServer listener_;
    ChatRoom room_;
    std::map<std::string, Connection> connections_;
};

// One line on standard error.
void log_line(const std::string& line);

}  // namespace mivvo
