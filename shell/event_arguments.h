#pragma once

namespace mivvo {

// What an event hands its handler; each event fills only its own fields.
struct EventArguments {
    int key_code = 0, shift_state = 0;  // key_down
    int x = 0, y = 0, key_state = 0;    // mouse_moved
    int tray_action = 0;                // tray_icon_event
};

}  // namespace mivvo
