#pragma once

#include <QSize>

#include "shell/event_arguments.h"
#include "shell/window_controls.h"

namespace mivvo {

struct ChatCore;

// What every handler of the main window works on: its controls, the chat
// core behind them, and the little the handlers keep between events.
struct HandlerContext {
    const WindowControls& controls;
    ChatCore& core;
    QSize design_size;  // the window's, which restoring it brings back
    // Set while the emoticon list holds the mouse capture.
    int emoticon_captured = 0;
};

// A handler of the window definition: runs its event to the end.
using Handler = void (*)(HandlerContext& context, const EventArguments& arguments);

// A chat core operation as a handler; it needs nothing of the event.
template <void (*operation)(ChatCore&)>
void core_handler(HandlerContext& context, const EventArguments&) {
    operation(context.core);
}

}  // namespace mivvo
