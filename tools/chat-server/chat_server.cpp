/*
 * Drives the chat room over TCP. Each accepted socket joins the room, and the identifier the room
 * returns keys its Connection. Bytes read from a socket are cut into envelopes, decrypted with the
 * password and passed to the room one at a time. After each request, deliver() drains the room's
 * outbox into per-client queues, and send_due() writes one reply at a time per client, with the
 * pacer waking it for the rest. remove() erases the connection before telling the room, so the
 * room's replies to the departed client find no connection and are skipped.
 */
#include "tools/chat-server/chat_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <iostream>

#include "core/request_cipher.h"

namespace mivvo {
namespace {

std::string fault_text(EnvelopeStream::Fault fault) {
    switch (fault) {
    case EnvelopeStream::Fault::not_an_envelope: return "its bytes are not a request envelope";
    case EnvelopeStream::Fault::too_long:
        return "it announced an envelope over " + std::to_string(k_max_envelope_size) + " bytes";
    case EnvelopeStream::Fault::none: break;
    }
    return {};
}

std::string peer_text(const QTcpSocket& socket) {
    return socket.peerAddress().toString().toStdString() + " port " + std::to_string(socket.peerPort());
}

}  // namespace

void log_line(const std::string& line) { std::cerr << line << std::endl; }

ChatServer::ChatServer(std::string password, QObject* parent)
    : QObject(parent), password_(std::move(password)), room_(log_line) {
    connect(&listener_, &Listener::accepted, this, &ChatServer::add_connection);
    connect(&listener_, &Listener::accepting_failed, this, [](const QString& reason) {
        log_line("cannot accept connections: " + reason.toStdString() + "; trying again every " +
                 std::to_string(k_accept_retry_delay.count()) + " ms");
    });
}

bool ChatServer::listen(const QHostAddress& address, quint16 port) { return listener_.listen(address, port); }

void ChatServer::add_connection(QTcpSocket* socket) {
    const std::string id = room_.join();
    socket->setParent(this);
    // Each reply leaves at once in its own segment where the network allows.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The pacer is a child of the socket and dies with it; its lambda captures only the id, so a
    // timeout after removal finds no connection.
    auto* pacer = new QTimer(socket);
    pacer->setSingleShot(true);
    connect(pacer, &QTimer::timeout, this, [this, id] { send_due(id); });
    connections_.emplace(id, Connection{socket, pacer, {}, {}, {}});
    connect(socket, &QTcpSocket::readyRead, this, [this, id] { read_requests(id); });
    // Sends the remaining clients the replies the departure queued: the left marker and the new
    // count.
    connect(socket, &QTcpSocket::disconnected, this, [this, id] {
        remove(id, "closed by the client");
        deliver();
    });
    log_line("connection " + id + " from " + peer_text(*socket));
    // Sends the count that join() queued for every client, this one included.
    deliver();
}

void ChatServer::read_requests(const std::string& id) {
    auto found = connections_.find(id);
    if (found == connections_.end()) return;
    const QByteArray bytes = found->second.socket->readAll();
    // Everything read is appended before any envelope is taken, so an envelope split across reads
    // is completed here.
    found->second.stream.append({bytes.constData(), static_cast<std::size_t>(bytes.size())});

    // Each request is handled and answered before the next is read, as if
    // it had come alone.
    for (;;) {
        // Looked up afresh each turn, because handling or delivering the previous request may have
        // removed this very connection.
        found = connections_.find(id);
        if (found == connections_.end()) return;
        EnvelopeStream& stream = found->second.stream;
        const auto envelope = stream.next_envelope();
        if (!envelope) {
            if (stream.fault() != EnvelopeStream::Fault::none) {
                remove(id, "closed by the server: " + fault_text(stream.fault()));
                deliver();
            }
            return;
        }
        const auto request = decrypt_data(*envelope, password_, k_request_algorithm);
        if (!request)
            remove(id, "closed by the server: a request failed to decrypt");
        else if (!room_.handle_request(id, *request))
            remove(id, "closed by the server: a request it cannot parse");
        // Runs after a removal too, so the partner's left marker and the new count still go out.
        deliver();
    }
}

void ChatServer::remove(const std::string& id, const std::string& reason) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    QTcpSocket* socket = found->second.socket;
    found->second.pacer->stop();
    connections_.erase(found);
    // Cutting the socket's signals first keeps abort() from firing disconnected and calling
    // remove() again.
    socket->disconnect(this);
    socket->abort();
    // Later: this may run inside one of the socket's own signals.
    socket->deleteLater();
    log_line("departure " + id + ": " + reason);
    // Last, once the connection is gone, so deliver() skips the replies that leave() queues for
    // this id.
    room_.leave(id);
}

void ChatServer::deliver() {
    // Repeats until the room is quiet, because a removal inside the loop queues a left marker and
    // a count for the next batch.
    for (auto batch = room_.take_deliveries(); !batch.empty(); batch = room_.take_deliveries()) {
        for (Delivery& delivery : batch) {
            const auto found = connections_.find(delivery.to);
            if (found == connections_.end()) continue;
            Connection& connection = found->second;
            const auto pending =
                connection.waiting.bytes() + static_cast<std::size_t>(connection.socket->bytesToWrite());
            // The +1 is the zero byte appended below. Example: 1 MiB less 10 bytes pending, plus a
            // 10-byte reply, gives 1 MiB + 1, which is over the bound.
            if (pending + delivery.reply.size() + 1 > k_max_pending_bytes) {
                if (!delivery.from.empty())
                    remove(delivery.from, "closed by the server: it sends faster than its partner reads");
                else
                    remove(delivery.to, "closed by the server: it stopped reading its replies");
                continue;
            }
            // The end of each reply is marked, so that a client finds it
            // however the network cuts or joins what it sends.
            delivery.reply.push_back(k_reply_end);
            connection.waiting.push(std::move(delivery.reply), delivery.is_count);
            send_due(delivery.to);
        }
    }
}

void ChatServer::send_due(const std::string& id) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    Connection& connection = found->second;
    // An active pacer will call back once the gap has passed, so writing now would break the
    // spacing.
    if (connection.waiting.empty() || connection.pacer->isActive()) return;
    if (connection.since_last_reply.isValid()) {
        const auto since = std::chrono::milliseconds(connection.since_last_reply.elapsed());
        // Example: 30 ms after the last reply, the pacer starts for the remaining 70 ms.
        if (since < k_reply_gap) {
            connection.pacer->start(k_reply_gap - since);
            return;
        }
    }
    const std::string reply = connection.waiting.pop();
    connection.since_last_reply.start();
    // Rearmed for a full gap, so the next waiting reply follows this one no sooner than
    // k_reply_gap.
    if (!connection.waiting.empty()) connection.pacer->start(k_reply_gap);
    QTcpSocket* socket = connection.socket;
    socket->write(reply.data(), static_cast<qint64>(reply.size()));
    // Out now, in a segment of its own, rather than when the loop next runs.
    socket->flush();
}

}  // namespace mivvo
