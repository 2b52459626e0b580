#include "bench/gui/virtual_display.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace mivvo::bench {
namespace {

// Xvfb needs a moment to come up on a loaded machine.
constexpr std::chrono::seconds k_server_start_limit{30};

}  // namespace

VirtualDisplay::VirtualDisplay() {
    // Xvfb picks a free display itself and names it on standard output.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(STDOUT_FILENO), "-nolisten", "tcp",
                                 "-screen", "0", "1280x1024x24"},
        environment_with({}));
    if (!server_->started()) return;
    const auto number = server_->read_line(std::chrono::steady_clock::now() + k_server_start_limit);
    if (!number || number->empty()) return;
    const std::string name = ":" + *number;
    connection_ = xcb_connect(name.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) return;
    // Without a window manager a top-level window's map reaches the root
    // window's substructure directly.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    name_ = name;
}

VirtualDisplay::~VirtualDisplay() {
    if (connection_) xcb_disconnect(connection_);
}

int VirtualDisplay::event_fd() const { return xcb_get_file_descriptor(connection_); }

bool VirtualDisplay::take_events() {
    bool mapped = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) mapped = true;
        std::free(event);
    }
    return mapped;
}

}  // namespace mivvo::bench
