/*
 * Maps each handler named in the window definition to the function that runs it, which takes the
 * main window and the event's arguments. Chat core operations need neither the event nor the
 * controls, so they go through small wrappers that hand them the window's core. Every other
 * handler is returned as it is. A value the switch does not name ends the program with a fatal
 * message instead of returning a null function, so callers can call the result without checking
 * it.
 */
#include "shell/handlers.h"

#include "core/link.h"
#include "core/reply_handler.h"
#include "core/search.h"
#include "core/send_message.h"
#include "shell/emoticon_panel.h"
#include "shell/formatting_toolbar.h"
#include "shell/keyboard_shortcuts.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "shell/tray_menu.h"

namespace mivvo {
namespace {

// Each wrapper drops the event's arguments and runs one core operation on window.core(). Their
// signature matches HandlerFunction, so the switch can return them beside the other handlers.
void run_search(MainWindow& window, const EventArguments&) { search_for_stranger(window.core()); }
void run_send(MainWindow& window, const EventArguments&) { send_message(window.core()); }
void run_reply(MainWindow& window, const EventArguments&) { handle_server_reply(window.core()); }
void run_closed(MainWindow& window, const EventArguments&) { handle_connection_closed(window.core()); }

}  // namespace

HandlerFunction handler_function(Handler handler) {
    switch (handler) {
    case Handler::initialise_main_window: return &initialise_main_window;
    case Handler::restore_window_size: return &restore_window_size;
    case Handler::show_tray_menu: return &show_tray_menu;
    case Handler::append_emoticon_code: return &append_emoticon_code;
    case Handler::track_emoticon_hover: return &track_emoticon_hover;
    case Handler::toggle_emoticon_panel: return &toggle_emoticon_panel;
    case Handler::toggle_bold: return &toggle_bold;
    case Handler::toggle_italic: return &toggle_italic;
    case Handler::toggle_underline: return &toggle_underline;
    case Handler::toggle_formatting_toolbar: return &toggle_formatting_toolbar;
    case Handler::choose_font_size: return &choose_font_size;
    case Handler::choose_font_face: return &choose_font_face;
    case Handler::choose_text_colour: return &choose_text_colour;
    case Handler::minimise_to_tray: return &minimise_to_tray;
    case Handler::quit_application: return &quit_application;
    case Handler::show_main_window: return &show_main_window;
    case Handler::hide_main_window: return &hide_main_window;
    case Handler::show_homepage_box: return &show_homepage_box;
    case Handler::show_help_box: return &show_help_box;
    case Handler::search_for_stranger: return &run_search;
    case Handler::send_message: return &run_send;
    case Handler::handle_server_reply: return &run_reply;
    case Handler::handle_connection_closed: return &run_closed;
    case Handler::handle_input_key: return &handle_input_key;
    case Handler::handle_transcript_key: return &handle_transcript_key;
    }
    // Reached only for a value that no case names, for example one cast from an integer; qFatal
    // does not return, so the function never falls off its end.
    qFatal("unknown handler %d", static_cast<int>(handler));
}

}  // namespace mivvo
