#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <string>

#include "bench/gui/child_process.h"

namespace mivvo::bench {

// An X server of the benchmark's own (Xvfb, 24-bit, no window manager), so
// that every probe meets the same server with nothing else on it, and a
// watch on the windows mapped on it.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Empty when the server did not start.
    const std::string& name() const { return name_; }
    // Readable when events have arrived.
    int event_fd() const;
    // Takes every event that has arrived; true when one of them mapped a
    // top-level window.
    bool take_events();

private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
    xcb_connection_t* connection_ = nullptr;
};

}  // namespace mivvo::bench
