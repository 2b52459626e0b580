#pragma once

#include <sys/resource.h>

#include <QProcess>
#include <QStringList>
#include <string>

#include "tests/e2e/event_wait.h"

namespace mivvo::testing {

// The real mivvo-chat-server on 127.0.0.1, run for one test. Port 0 lets it
// pick a free port, which it names on its first line of output. A descriptor
// limit above 0 is its soft and hard limit both, so it cannot raise it.
class ChatServerProcess {
public:
    explicit ChatServerProcess(int port = 0, const QString& password = {}, rlim_t descriptor_limit = 0) {
        QObject::connect(&process_, &QProcess::readyReadStandardError, &process_,
                         [this] { log_ += process_.readAllStandardError().toStdString(); });
        if (descriptor_limit > 0)
            process_.setChildProcessModifier([descriptor_limit] {
                // In the child, before it runs the server: a failure shows as
                // another limit in the server's first lines.
                const rlimit limit{descriptor_limit, descriptor_limit};
                setrlimit(RLIMIT_NOFILE, &limit);
            });
        QStringList arguments = {"--listen", "127.0.0.1", "--port", QString::number(port)};
        if (!password.isEmpty()) arguments << "--password" << password;
        process_.start(MIVVO_CHAT_SERVER_PROGRAM, arguments);
        if (!wait_until(
                [this] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; }))
            return;
        const std::string line = process_.readLine().trimmed().toStdString();
        const std::string expected = "listening on 127.0.0.1:";
        if (line.starts_with(expected)) port_ = std::stoi(line.substr(expected.size()));
    }
    ~ChatServerProcess() { stop(); }
    ChatServerProcess(const ChatServerProcess&) = delete;
    ChatServerProcess& operator=(const ChatServerProcess&) = delete;

    // 0 when it did not start.
    int port() const { return port_; }

    // Ends it as a signal would; its clients see their connections close.
    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!wait_until([this] { return process_.state() == QProcess::NotRunning; })) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    bool running() const { return process_.state() == QProcess::Running; }

    // What it has written to standard error so far: one line per event.
    const std::string& log() const { return log_; }
    bool wait_for_log(const std::string& text) {
        return wait_until([&] { return log_.find(text) != std::string::npos; });
    }

private:
    QProcess process_;
    std::string log_;
    int port_ = 0;
};

}  // namespace mivvo::testing
