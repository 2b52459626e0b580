#include "shell/toolkit/tcp_client.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace mivvo {
namespace {

// QTcpSocket resolves a host name with a blocking lookup that no timeout
// bounds, so names are resolved here instead. The lookup runs on its own
// thread; when it outlives the deadline it finishes alone and its answer is
// dropped.
std::vector<QHostAddress> resolve(const std::string& host, const QDeadlineTimer& deadline) {
    if (QHostAddress literal; literal.setAddress(QString::fromStdString(host))) return {literal};

    struct Lookup {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::vector<QHostAddress> addresses;
    };
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host] {
        const QList<QHostAddress> found = QHostInfo::fromName(QString::fromStdString(host)).addresses();
        const std::lock_guard lock(lookup->mutex);
        lookup->addresses.assign(found.begin(), found.end());
        lookup->done = true;
        lookup->finished.notify_all();
    }).detach();

    std::unique_lock lock(lookup->mutex);
    lookup->finished.wait_for(lock, std::chrono::milliseconds(deadline.remainingTime()),
                              [&] { return lookup->done; });
    return lookup->done ? lookup->addresses : std::vector<QHostAddress>{};
}

}  // namespace

TcpClient::TcpClient(QObject* parent) : QObject(parent) {}

TcpClient::~TcpClient() { drop_socket(); }

int TcpClient::connect_client(const std::string& host, int port) {
    drop_socket();
    if (host.empty() || port < 1 || port > 65535) return 0;

    const QDeadlineTimer deadline(k_connect_timeout);
    for (const QHostAddress& address : resolve(host, deadline)) {
        if (deadline.hasExpired()) break;
        socket_ = new QTcpSocket(this);
        // Requests are small and interactive; Nagle would only delay them.
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket_->connectToHost(address, static_cast<quint16>(port));
        if (socket_->waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            connect(socket_, &QTcpSocket::readyRead, this, &TcpClient::data_arrived);
            connect(socket_, &QTcpSocket::disconnected, this, &TcpClient::connection_closed);
            return 1;
        }
        drop_socket();
    }
    return 0;
}

void TcpClient::send_bytes(const std::string& data) {
    if (socket_ == nullptr || socket_->state() != QAbstractSocket::ConnectedState) return;
    socket_->write(data.data(), static_cast<qint64>(data.size()));
    // Out now rather than when the event loop next runs.
    socket_->flush();
}

std::string TcpClient::take_received_bytes() {
    if (socket_ == nullptr || !socket_->isOpen()) return {};
    const QByteArray bytes = socket_->readAll();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

void TcpClient::close_client() {
    if (socket_ == nullptr) return;
    // Quietly: this may run inside the socket's own disconnected signal.
    socket_->disconnect(this);
    socket_->abort();
}

void TcpClient::drop_socket() {
    if (socket_ == nullptr) return;
    socket_->disconnect(this);
    socket_->abort();
    // Never deleted at once: a caller may be inside one of its signals.
    socket_->deleteLater();
    socket_ = nullptr;
}

}  // namespace mivvo
