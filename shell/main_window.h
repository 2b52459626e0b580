#pragma once

#include <QHash>
#include <QMenu>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "core/chat_core.h"
#include "core/settings.h"
#include "shell/handlers.h"
#include "shell/main_window_definition.h"
#include "shell/tcp_connection.h"
#include "shell/toolkit/shaped_window.h"
#include "shell/toolkit/tray_icon.h"
#include "shell/window_chat_view.h"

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
// Every control exists from the start under its design name; every event
// that has a handler runs it, one at a time, on the GUI thread.
class MainWindow final {
public:
    explicit MainWindow(ShellOptions options, const WindowDefinition& definition = main_window_definition());
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Shows the window and raises its created event.
    void load_window();

    ShapedWindow& window() { return *window_; }
    // A control by its design name; a wrong name or type is a programming
    // error and ends the program.
    template <class T>
    T& control(std::string_view name) const {
        T* found = qobject_cast<T*>(find_control(name));
        if (!found) wrong_control_type(name);
        return *found;
    }
    QMenu& tray_menu() { return *tray_menu_; }
    TrayIcon& tray() { return *tray_; }

    ChatCore& core() { return *core_; }
    ChatView& view() { return view_; }
    const std::filesystem::path& program_folder() const { return core_->program_folder; }

    // Set while the emoticon list holds the mouse capture.
    int emoticon_captured = 0;

    void run(Handler handler, const EventArguments& arguments = {});

private:
    QObject* find_control(std::string_view name) const;
    [[noreturn]] static void wrong_control_type(std::string_view name);
    void build(const WindowDefinition& definition, ClientConnection* injected_client);
    void bind(const WindowDefinition& definition);
    void bind_control(const ControlDefinition& control);

    const WindowDefinition& definition_;
    std::unique_ptr<ShapedWindow> window_;
    QHash<QString, QObject*> controls_;
    QMenu* tray_menu_ = nullptr;
    TrayIcon* tray_ = nullptr;
    std::optional<TcpConnection> own_connection_;
    ClientConnection* client_ = nullptr;
    WindowChatView view_;
    std::optional<ChatCore> core_;
};

}  // namespace mivvo
