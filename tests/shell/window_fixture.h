#pragma once

#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/gbk_codec.h"
#include "shell/main_window.h"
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
        window_->run(Handler::handle_server_reply);
    }
    template <class T>
    T& control(std::string_view name) {
        return window_->control<T>(name);
    }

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
