#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <chrono>

class QSocketNotifier;
class QTcpSocket;
class QTimer;

namespace mivvo {

// How long accepting rests after an accept failed. The usual failure,
// descriptors running out, ends only as clients go, and the connections
// that wait meanwhile stay in the listen queue; trying again at once would
// spin on the same failure.
inline constexpr std::chrono::milliseconds k_accept_retry_delay{200};

// Listens on one address and hands on each connection it accepts, and
// keeps accepting after an accept fails, by itself.
//
// QTcpServer cannot be trusted with that: its socket keeps the first error
// it ever had. Once the accept queue has run empty once, running out of
// descriptors reads as a temporary error, which it retries at once, forever,
// at full speed; once it has run out of descriptors once, every empty queue
// afterwards reads as that failure. So on Unix the listener takes only
// QTcpServer's socket and accepts with accept() itself, which names each
// failure truly.
class Listener final : public QObject {
    Q_OBJECT
public:
    explicit Listener(QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port);
    QString error_text() const { return server_.errorString(); }
    QHostAddress address() const { return server_.serverAddress(); }
    quint16 port() const { return server_.serverPort(); }

signals:
    // A child of the listener until the receiver takes it over.
    void accepted(QTcpSocket* socket);
    // Once for each run of failures; the next connection accepted ends it.
    void accepting_failed(const QString& reason);

private:
    void accept_waiting();
    void take(QTcpSocket* socket);
    void rest(const QString& reason);
    void accept_again();

    QTcpServer server_;
    QSocketNotifier* waiting_ = nullptr;  // on Unix: connections wait to be accepted
    QTimer* retry_;
    bool failing_ = false;
};

}  // namespace mivvo
