#pragma once

#include <QObject>
#include <chrono>
#include <string>

class QTcpSocket;

namespace mivvo {

// Long enough for any reachable server, short enough that an unreachable host
// or a silent resolver never freezes the window for long.
inline constexpr std::chrono::milliseconds k_connect_timeout{3000};

// A TCP connection over QTcpSocket that trades byte strings. Both signals
// are raised on the thread that owns the client, one at a time: data_arrived
// once per readyRead (take_received_bytes then gives what readAll() gives),
// connection_closed when the peer or the network ends the connection.
class TcpClient final : public QObject {
    Q_OBJECT
public:
    explicit TcpClient(QObject* parent = nullptr);
    ~TcpClient() override;

    // 1 once connected, 0 otherwise. Blocks the calling thread, name lookup
    // included, for at most k_connect_timeout. Any earlier connection is
    // dropped first, without a connection_closed.
    int connect_client(const std::string& host, int port);
    // One write; dropped silently while not connected.
    void send_bytes(const std::string& data);
    std::string take_received_bytes();
    // Ends the connection without raising connection_closed: whoever closes
    // it already knows.
    void close_client();

signals:
    void data_arrived();
    void connection_closed();

private:
    void drop_socket();

    QTcpSocket* socket_ = nullptr;
};

}  // namespace mivvo
