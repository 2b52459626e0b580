#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "core/chat_core.h"
#include "core/settings.h"
#include "shell/handler.h"
#include "shell/main_window_definition.h"
#include "shell/tcp_connection.h"
#include "shell/toolkit/shaped_window.h"
#include "shell/window_chat_view.h"
#include "shell/window_controls.h"

namespace mivvo {

class ClientConnection;

struct ShellOptions {
    std::filesystem::path program_folder{};
    Settings settings{};
    // The connection to use instead of the window's own TCP client; its
    // events are then the caller's to deliver. For tests.
    ClientConnection* client = nullptr;
};

// The main window built from its definition, with the chat core it drives.
// Every control exists from the start, under its design name as its object
// name; every event that has a handler runs it, one at a time, on the GUI
// thread.
class MainWindow final {
public:
    explicit MainWindow(ShellOptions options, const WindowDefinition& definition = main_window_definition());
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Shows the window and raises its created event.
    void load_window();

    ShapedWindow& window() { return *controls_.main_window; }
    const WindowControls& controls() const { return controls_; }
    ChatCore& core() { return *core_; }
    ChatView& view() { return view_; }
    // What the handlers work on.
    HandlerContext& context() { return *context_; }

    // Runs a handler as its event does.
    void run(Handler handler, const EventArguments& arguments = {});

private:
    void build(const WindowDefinition& definition, bool own_client);
    void bind(const WindowDefinition& definition);
    // The control as a widget; none for the connection.
    QWidget* widget_of(const ControlDefinition& control) const;

    const WindowDefinition& definition_;
    std::unique_ptr<ShapedWindow> window_;
    WindowControls controls_;
    std::optional<TcpConnection> own_connection_;
    WindowChatView view_;
    std::optional<ChatCore> core_;
    std::optional<HandlerContext> context_;
};

}  // namespace mivvo
