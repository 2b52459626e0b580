#include "shell/handlers.h"

#include "core/chat_core.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "shell/tray_menu.h"

namespace mivvo {
namespace {

void run_search(MainWindow& window, const EventArguments&) { search_for_stranger(window.core()); }
void run_send(MainWindow& window, const EventArguments&) { send_message(window.core()); }
void run_reply(MainWindow& window, const EventArguments&) { handle_server_reply(window.core()); }
void run_closed(MainWindow& window, const EventArguments&) { handle_connection_closed(window.core()); }

}  // namespace

HandlerFunction handler_function(Handler handler) {
    switch (handler) {
    case Handler::initialise_main_window: return &initialise_main_window;
    case Handler::search_for_stranger: return &run_search;
    case Handler::send_message: return &run_send;
    case Handler::handle_server_reply: return &run_reply;
    case Handler::handle_connection_closed: return &run_closed;
    case Handler::quit_application: return &quit_application;
    default: return nullptr;
    }
}

}  // namespace mivvo
