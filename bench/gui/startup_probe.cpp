// Starts the real program in a program folder, a bare frameless window of
// its size, or the same window holding a text browser with one line of
// Chinese (what any window that shows text pays at least: the font
// configuration and a CJK face). The moment its first frame is on screen it
// writes "painted" and its peak resident memory in KiB on standard output.
// The real program then clicks its search button once and, when the answer
// has been handled, writes "searched" and its peak again. Each ends without
// tearing anything down.
//   startup_probe window <program folder>
//   startup_probe bare
//   startup_probe line

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QLabel>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/main_window_definition.h"
#include "shell/startup.h"

namespace {

namespace n = mivvo::design_name;

// The search is answered within a round trip and the server's spacing of
// replies; this only bounds a probe that hangs.
constexpr int k_search_limit_ms = 20000;

long peak_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return -1;
}

void say(const char* word) {
    const std::string line = std::string(word) + " " + std::to_string(peak_kib()) + "\n";
    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, line.data(), line.size());
}

template <class T>
T* control(std::string_view name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = top->findChild<T*>(QString::fromUtf8(name.data(), qsizetype(name.size()))))
            return found;
    return nullptr;
}

// Clicks search and waits for the answer: the alone marker in the status
// line, or a partner (the send button enabled).
void search_then_leave() {
    auto* search = control<QAbstractButton>(n::search_button);
    auto* status = control<QLabel>(n::status_label);
    auto* send = control<QWidget>(n::send_button);
    if (!search || !status || !send) std::_Exit(1);
    search->click();
    auto* poll = new QTimer;
    const QDeadlineTimer deadline(k_search_limit_ms);
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        if (status->text() == QStringLiteral("目前只有自己在线！") || send->isEnabled()) {
            say("searched");
            std::_Exit(0);
        }
        if (deadline.hasExpired()) std::_Exit(1);
    });
    poll->start(1);
}

// The first paint event of a window starts a frame; the whole frame,
// children included, is painted and flushed before the event loop takes the
// next posted call.
class FirstFrameReporter final : public QObject {
public:
    explicit FirstFrameReporter(bool searches) : searches_(searches) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!reported_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            reported_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    say("painted");
                    if (!searches_) std::_Exit(0);
                    search_then_leave();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool searches_;
    bool reported_ = false;
};

int usage() {
    static const char text[] = "usage: startup_probe window <program folder> | bare | line\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, sizeof text - 1);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool window = argc == 3 && std::strcmp(argv[1], "window") == 0;
    const bool bare = argc == 2 && std::strcmp(argv[1], "bare") == 0;
    const bool line = argc == 2 && std::strcmp(argv[1], "line") == 0;
    if (!window && !bare && !line) return usage();

    // As the program itself does: Qt sees the program name alone.
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QApplication application(qt_argc, qt_argv);
    FirstFrameReporter reporter(window);
    application.installEventFilter(&reporter);
    if (window) {
        QApplication::setApplicationName(QStringLiteral("Mivvo"));
        return mivvo::run_program(std::filesystem::path(argv[2]));
    }
    QWidget plain(nullptr, Qt::FramelessWindowHint);
    plain.resize(689, 588);
    if (line) {
        auto* browser = new QTextBrowser(&plain);
        browser->setGeometry(plain.rect());
        browser->setPlainText(QStringLiteral("状态：准备就绪"));
    }
    plain.show();
    return QApplication::exec();
}
