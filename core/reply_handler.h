#pragma once

#include <string>
#include <string_view>

namespace mivvo {

struct ChatCore;

// Acts on the reply that the connection has just received.
void handle_server_reply(ChatCore& core);

// A received line names its sender "陌生人" and the user "我".
std::string swap_perspective(std::string_view line);

}  // namespace mivvo
