#pragma once

#include <string_view>

namespace mivvo {

struct ChatCore;

// The link with the chat server: one connect attempt, one request as one
// write, and the close that follows the server's.
void connect_to_server(ChatCore& core);
void send_request(ChatCore& core, std::string_view request);
void handle_connection_closed(ChatCore& core);

}  // namespace mivvo
