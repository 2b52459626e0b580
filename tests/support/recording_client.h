#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/client_connection.h"

namespace mivvo::testing {

// A ClientConnection that answers connects with a scripted result, hands out
// the bytes a test queues for the next data event and keeps what was sent.
struct RecordingClient final : ClientConnection {
    int connect_result = 1;
    std::vector<std::string> calls;
    std::vector<std::string> sent;  // each send_bytes call, as the wire bytes
    std::string pending_reply;

    int connect_client(const std::string& host, int port) override {
        calls.push_back("connect_client " + host + ":" + std::to_string(port));
        return connect_result;
    }
    void send_bytes(const std::string& data) override {
        calls.push_back("send_bytes");
        sent.push_back(data);
    }
    std::string take_received_bytes() override {
        calls.push_back("take_received_bytes");
        return std::exchange(pending_reply, {});
    }
    void close_client() override { calls.push_back("close_client"); }
};

}  // namespace mivvo::testing
