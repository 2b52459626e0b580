#pragma once

#include "shell/main_window_definition.h"

namespace mivvo {

class MainWindow;

// What an event hands its handler; each event fills only its own fields.
struct EventArguments {
    int key_code = 0, shift_state = 0;  // key_down
    int x = 0, y = 0, key_state = 0;    // mouse_moved
    int tray_action = 0;                // tray_icon_event
};

using HandlerFunction = void (*)(MainWindow& window, const EventArguments& arguments);

// The function each handler of the window definition runs.
HandlerFunction handler_function(Handler handler);

}  // namespace mivvo
