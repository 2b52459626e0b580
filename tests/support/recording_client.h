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
    // When set, every call is also appended here as "client <call>", so a
    // test can order the client's calls against the view's.
    std::vector<std::string>* journal = nullptr;
    std::vector<std::string> sent;  // each send_bytes call, as the wire bytes
    std::string pending_reply;

    int connect_client(const std::string& host, int port) override {
        record("connect_client " + host + ":" + std::to_string(port));
        return connect_result;
    }
    void send_bytes(const std::string& data) override {
        record("send_bytes");
        sent.push_back(data);
    }
    std::string take_received_bytes() override {
        record("take_received_bytes");
        return std::exchange(pending_reply, {});
    }
    void close_client() override { record("close_client"); }

    void record(std::string call) {
        if (journal) journal->push_back("client " + call);
        calls.push_back(std::move(call));
    }
};

}  // namespace mivvo::testing
