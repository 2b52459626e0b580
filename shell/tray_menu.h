#pragma once

#include "shell/handlers.h"

namespace mivvo {

// The handlers of the window's visibility, its tray icon and tray menu, and
// of the program's end at the user's request.
void quit_application(MainWindow& window, const EventArguments& arguments);

}  // namespace mivvo
