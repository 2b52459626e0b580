#pragma once

#include <string>
#include <string_view>

namespace mivvo {

struct ChatCore;

// The link with the chat server: one connect attempt, one request as one
// write, and the close that follows the server's. A connect that fails, and
// a connection that closes, show server_unreachable_status; a closed
// connection also disables the send controls and leaves the link
// unconnected, so that the next search connects again.
void connect_to_server(ChatCore& core);
void send_request(ChatCore& core, std::string_view request);
void handle_connection_closed(ChatCore& core);
const std::string& server_unreachable_status();

}  // namespace mivvo
