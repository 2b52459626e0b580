#pragma once

#include "shell/handlers.h"

namespace mivvo {

// The emoticon panel: the list and the frame behind it, opened and closed
// together (frame first); a chosen emoticon's code goes at the end of the
// input box, and the panel closes once the pointer has entered the list and
// left it again.
void toggle_emoticon_panel(MainWindow& window, const EventArguments& arguments);
void append_emoticon_code(MainWindow& window, const EventArguments& arguments);
void track_emoticon_hover(MainWindow& window, const EventArguments& arguments);

}  // namespace mivvo
