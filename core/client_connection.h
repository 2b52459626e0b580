#pragma once

#include <string>

namespace mivvo {

// The TCP client as the chat core uses it. Whoever implements it raises two
// events on the core's thread, one at a time: bytes arrived (the core then
// calls take_received_bytes once) and connection closed.
class ClientConnection {
public:
    virtual ~ClientConnection() = default;

    // 1 when connected, another value when not; returns only once the
    // attempt has ended, within a bounded time.
    virtual int connect_client(const std::string& host, int port) = 0;
    // The bytes go out in order, in one call; failures are not reported.
    virtual void send_bytes(const std::string& data) = 0;
    // Inside a bytes-arrived event: the bytes that event delivers.
    virtual std::string take_received_bytes() = 0;
    virtual void close_client() = 0;
};

}  // namespace mivvo
