#pragma once

#include "shell/handlers.h"

namespace mivvo {

// The window's visibility, its tray icon and tray menu, the two information
// boxes, and the program's end at the user's request. The window's position
// is never written: it comes back where it was.
void minimise_to_tray(MainWindow& window, const EventArguments& arguments);
void show_tray_menu(MainWindow& window, const EventArguments& arguments);
void show_main_window(MainWindow& window, const EventArguments& arguments);
void hide_main_window(MainWindow& window, const EventArguments& arguments);
void restore_window_size(MainWindow& window, const EventArguments& arguments);
void show_homepage_box(MainWindow& window, const EventArguments& arguments);
void show_help_box(MainWindow& window, const EventArguments& arguments);
void quit_application(MainWindow& window, const EventArguments& arguments);

}  // namespace mivvo
