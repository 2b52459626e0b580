#pragma once

#include <cstddef>

namespace mivvo {

struct ChatCore;

// The longest text a user can send, counted in GBK bytes of the text as
// typed, before emoticon codes grow.
inline constexpr std::size_t k_input_limit_bytes = 255;

// Sends the input box's text to the stranger as a chat line and puts it in
// front of the transcript.
void send_message(ChatCore& core);

}  // namespace mivvo
