#pragma once

#include "shell/handler.h"

namespace mivvo {

// The window's visibility, its tray icon and tray menu, the two information
// boxes, and the program's end at the user's request. The window's position
// is never written: it comes back where it was.
void minimise_to_tray(HandlerContext& context, const EventArguments& arguments);
void show_tray_menu(HandlerContext& context, const EventArguments& arguments);
void show_main_window(HandlerContext& context, const EventArguments& arguments);
void hide_main_window(HandlerContext& context, const EventArguments& arguments);
void restore_window_size(HandlerContext& context, const EventArguments& arguments);
void show_homepage_box(HandlerContext& context, const EventArguments& arguments);
void show_help_box(HandlerContext& context, const EventArguments& arguments);
void quit_application(HandlerContext& context, const EventArguments& arguments);

}  // namespace mivvo
