#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QEvent>
#include <QObject>
#include <QPlainTextEdit>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/gbk_codec.h"
#include "core/reply_handler.h"
#include "shell/main_window.h"
#include "shell/toolkit/colour_picker.h"
#include "shell/toolkit/icon_list.h"
#include "shell/toolkit/image_button.h"
#include "shell/toolkit/picture_widgets.h"
#include "shell/toolkit/tcp_client.h"
#include "shell/toolkit/transcript_view.h"
#include "shell/toolkit/tray_icon.h"
#include "tests/shell/event_log.h"
#include "tests/support/recording_client.h"
#include "tests/support/temporary_folder.h"

namespace mivvo::testing {

// A main window on a recording connection, run in a temporary program folder.
class WindowFixture : public ::testing::Test {
protected:
    MainWindow& start(Settings settings = {}) {
        window_ = std::make_unique<MainWindow>(ShellOptions{
            .program_folder = folder_.path(), .settings = std::move(settings), .client = &client_});
        window_->load_window();
        return *window_;
    }
    MainWindow& window() { return *window_; }
    // As if the server had paired us with a stranger: the send controls
    // are enabled and lines go out.
    void pair() {
        client_.pending_reply = gbk(">寻找： #$") + "7";
        handle_server_reply(window_->core());
    }
    // A control by its design name, found through the definition's row for
    // it; an unknown name or a wrong type fails the test.
    template <class T>
    T& control(std::string_view name) {
        for (const ControlDefinition& row : main_window_definition().controls) {
            if (row.name != name) continue;
            QObject* object =
                std::visit([&](auto place) -> QObject* { return window_->controls().*place; }, row.place);
            if (auto* found = qobject_cast<T*>(object)) return *found;
            throw std::logic_error("control " + std::string(name) + " is not of the type asked for");
        }
        throw std::logic_error("the main window defines no control named " + std::string(name));
    }
    QMenu& tray_menu() { return *window_->controls().tray_menu; }
    TrayIcon& tray() { return *window_->controls().tray_icon; }

    TemporaryFolder folder_;
    RecordingClient client_;
    std::unique_ptr<MainWindow> window_;
};

// Collects the warnings Qt prints while it lives.
class WarningCatcher {
public:
    WarningCatcher() { active() = this, previous_ = qInstallMessageHandler(&handle); }
    ~WarningCatcher() {
        qInstallMessageHandler(previous_);
        active() = nullptr;
    }
    std::vector<std::string> warnings;

private:
    static WarningCatcher*& active() {
        static WarningCatcher* catcher = nullptr;
        return catcher;
    }
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg && active())
            active()->warnings.push_back(message.toStdString());
    }
    QtMessageHandler previous_;
};

}  // namespace mivvo::testing
