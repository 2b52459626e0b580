#pragma once

#include <QWidget>
#include <functional>

namespace mivvo {

// Runs the routine once, on the GUI thread, as soon as the window's first
// frame has been painted and handed to the window system: for work that
// must not hold up the window's coming up.
void after_first_frame(QWidget& window, std::function<void()> routine);

}  // namespace mivvo
