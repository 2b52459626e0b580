#pragma once

#include "shell/handler.h"

namespace mivvo {

// Alt+S in the input box sends, Alt+C in the transcript view searches; the
// key then reaches the control as usual.
void handle_input_key(HandlerContext& context, const EventArguments& key);
void handle_transcript_key(HandlerContext& context, const EventArguments& key);

}  // namespace mivvo
