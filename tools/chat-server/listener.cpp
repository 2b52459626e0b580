#include "tools/chat-server/listener.h"

#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace mivvo {

Listener::Listener(QObject* parent) : QObject(parent), retry_(new QTimer(this)) {
    retry_->setSingleShot(true);
    retry_->setInterval(k_accept_retry_delay);
    connect(retry_, &QTimer::timeout, this, &Listener::accept_again);
#if !defined(Q_OS_UNIX)
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) take(socket);
    });
    // QTcpServer has stopped accepting by then.
    connect(&server_, &QTcpServer::acceptError, this, [this] { rest(server_.errorString()); });
#endif
}

bool Listener::listen(const QHostAddress& address, quint16 port) {
    if (!server_.listen(address, port)) return false;
#if defined(Q_OS_UNIX)
    // For good: QTcpServer accepts nothing from here on.
    server_.pauseAccepting();
    waiting_ = new QSocketNotifier(server_.socketDescriptor(), QSocketNotifier::Read, this);
    connect(waiting_, &QSocketNotifier::activated, this, &Listener::accept_waiting);
#endif
    return true;
}

void Listener::accept_waiting() {
#if defined(Q_OS_UNIX)
    const auto listening = static_cast<int>(server_.socketDescriptor());
    for (;;) {
        // The server starts no other program, so its descriptors need no
        // closing on exec.
        const int descriptor = ::accept(listening, nullptr, nullptr);
        if (descriptor < 0) {
            // Gone before it was accepted, or interrupted: the next one.
            if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) rest(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        auto* socket = new QTcpSocket(this);
        // Fails for a connection reset while it waited: nobody to serve.
        if (!socket->setSocketDescriptor(descriptor)) {
            ::close(descriptor);
            delete socket;
            continue;
        }
        take(socket);
    }
#endif
}

void Listener::take(QTcpSocket* socket) {
    failing_ = false;
    emit accepted(socket);
}

void Listener::rest(const QString& reason) {
    if (!failing_) emit accepting_failed(reason);
    failing_ = true;
    if (waiting_) waiting_->setEnabled(false);
    retry_->start();
}

void Listener::accept_again() {
    if (waiting_)
        waiting_->setEnabled(true);
    else
        server_.resumeAccepting();
}

}  // namespace mivvo
