#pragma once

namespace mivvo {

struct ChatCore;

// Sends the input box's text to the stranger as a chat line and puts it in
// front of the transcript.
void send_message(ChatCore& core);

}  // namespace mivvo
