#include "shell/toolkit/tcp_client.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/ioctl.h>
#endif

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

// Bytes the system holds for the socket that it has not read yet.
bool bytes_waiting(QTcpSocket& socket) {
    if (socket.bytesAvailable() > 0) return true;
    const auto descriptor = socket.socketDescriptor();
    if (descriptor < 0) return false;
#ifdef Q_OS_WIN
    u_long unread = 0;
    return ::ioctlsocket(static_cast<SOCKET>(descriptor), FIONREAD, &unread) == 0 && unread > 0;
#else
    int unread = 0;
    return ::ioctl(static_cast<int>(descriptor), FIONREAD, &unread) == 0 && unread > 0;
#endif
}

// A timer never fires before its time, so whatever is left rounds up.
std::chrono::milliseconds until(MessageFramer::Clock::time_point when) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - MessageFramer::Clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

}  // namespace

TcpClient::TcpClient(QObject* parent) : QObject(parent) {
    pause_timer_.setSingleShot(true);
    pause_timer_.setTimerType(Qt::PreciseTimer);
    connect(&pause_timer_, &QTimer::timeout, this, &TcpClient::end_message_on_pause);
}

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
            connect(socket_, &QTcpSocket::readyRead, this, &TcpClient::read_arrivals);
            connect(socket_, &QTcpSocket::disconnected, this, &TcpClient::end_connection);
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

std::string TcpClient::take_received_bytes() { return std::exchange(current_, {}); }

void TcpClient::close_client() {
    forget_arrivals();
    if (socket_ == nullptr) return;
    // Quietly: this may run inside the socket's own disconnected signal.
    socket_->disconnect(this);
    socket_->abort();
}

std::vector<std::string> TcpClient::frame_what_arrived() {
    const QByteArray bytes = socket_->readAll();
    return framer_.append({bytes.constData(), static_cast<std::size_t>(bytes.size())},
                          MessageFramer::Clock::now());
}

void TcpClient::read_arrivals() {
    if (socket_ == nullptr) return;
    std::vector<std::string> messages = frame_what_arrived();
    if (const auto due = framer_.due())
        pause_timer_.start(until(*due));
    else
        pause_timer_.stop();
    deliver(std::move(messages));
}

void TcpClient::end_message_on_pause() {
    // Bytes that came but are not read yet mean that this process was slow,
    // not that the peer paused: their own event reads them, and the pause
    // starts again from there.
    if (socket_ != nullptr && bytes_waiting(*socket_)) {
        if (const auto due = framer_.due())
            pause_timer_.start(std::max(until(*due), k_unframed_message_pause));
        return;
    }
    if (auto message = framer_.take_due(MessageFramer::Clock::now())) {
        deliver({std::move(*message)});
        return;
    }
    if (const auto due = framer_.due()) pause_timer_.start(until(*due));
}

void TcpClient::end_connection() {
    std::vector<std::string> messages;
    if (socket_ != nullptr && socket_->isOpen()) messages = frame_what_arrived();
    pause_timer_.stop();
    // Whatever came last is a message too: nothing more will end it.
    if (auto rest = framer_.take_rest()) messages.push_back(std::move(*rest));
    closed_while_delivering_ = true;
    deliver(std::move(messages));
}

void TcpClient::deliver(std::vector<std::string> messages) {
    for (std::string& message : messages) ready_.push_back(std::move(message));
    // A handler that runs the event loop may bring more: they queue up
    // behind, and the loop below raises them in order.
    if (delivering_) return;
    delivering_ = true;
    while (!ready_.empty()) {
        current_ = std::move(ready_.front());
        ready_.pop_front();
        emit data_arrived();
        current_.clear();
    }
    delivering_ = false;
    if (std::exchange(closed_while_delivering_, false)) emit connection_closed();
}

void TcpClient::forget_arrivals() {
    framer_ = MessageFramer();
    pause_timer_.stop();
    ready_.clear();
    closed_while_delivering_ = false;
}

void TcpClient::drop_socket() {
    forget_arrivals();
    if (socket_ == nullptr) return;
    socket_->disconnect(this);
    socket_->abort();
    // Never deleted at once: a caller may be inside one of its signals.
    socket_->deleteLater();
    socket_ = nullptr;
}

}  // namespace mivvo
