#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "shell/toolkit/message_framer.h"

class QTcpSocket;

namespace mivvo {

// Long enough for any reachable server, short enough that an unreachable host
// or a silent resolver never freezes the window for long.
inline constexpr std::chrono::milliseconds k_connect_timeout{3000};

// A TCP connection over QTcpSocket that trades byte strings. Both signals
// are raised on the thread that owns the client, one at a time: data_arrived
// once per message, as a MessageFramer cuts them from what arrives
// (take_received_bytes then gives that message, its zero byte included), and
// connection_closed when the peer or the network ends the connection, after
// the last bytes have gone out as a message.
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
    // Inside data_arrived: the message it brings; "" anywhere else.
    std::string take_received_bytes();
    // Ends the connection without raising connection_closed: whoever closes
    // it already knows.
    void close_client();

signals:
    void data_arrived();
    void connection_closed();

private:
    std::vector<std::string> frame_what_arrived();
    void read_arrivals();
    void end_message_on_pause();
    void end_connection();
    void deliver(std::vector<std::string> messages);
    void forget_arrivals();
    void drop_socket();

    QTcpSocket* socket_ = nullptr;
    MessageFramer framer_;
    QTimer pause_timer_;
    std::deque<std::string> ready_;  // messages not yet raised
    std::string current_;            // the message of the data_arrived under way
    bool delivering_ = false;
    // connection_closed is due once the messages before it are raised.
    bool closed_while_delivering_ = false;
};

}  // namespace mivvo
