#pragma once

#include <string>

#include "core/client_connection.h"
#include "shell/toolkit/tcp_client.h"

namespace mivvo {

// The chat core's connection to the server, over the toolkit's TCP client.
// Whoever wires it delivers the client's two signals to the core.
class TcpConnection final : public ClientConnection {
public:
    explicit TcpConnection(TcpClient& client) : client_(client) {}

    int connect_client(const std::string& host, int port) override {
        return client_.connect_client(host, port);
    }
    void send_bytes(const std::string& data) override { client_.send_bytes(data); }
    std::string take_received_bytes() override { return client_.take_received_bytes(); }
    void close_client() override { client_.close_client(); }

private:
    TcpClient& client_;
};

}  // namespace mivvo
