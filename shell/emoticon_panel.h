#pragma once

#include "shell/handler.h"

namespace mivvo {

// The emoticon panel: the list and the frame behind it, opened and closed
// together (frame first); a chosen emoticon's code goes at the end of the
// input box, and the panel closes once the pointer has entered the list and
// left it again.
void toggle_emoticon_panel(HandlerContext& context, const EventArguments& arguments);
void append_emoticon_code(HandlerContext& context, const EventArguments& arguments);
void track_emoticon_hover(HandlerContext& context, const EventArguments& arguments);

}  // namespace mivvo
