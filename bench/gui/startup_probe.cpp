// Starts the real program in a program folder and reports its first frame
// (first_frame_report.h). It then clicks its search button once and, when
// the answer has been handled, writes "searched" and its peak resident
// memory in KiB again, and ends without tearing anything down.
//   startup_probe <program folder>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "bench/gui/first_frame_report.h"
#include "shell/main_window_definition.h"
#include "shell/program.h"

namespace {

namespace n = mivvo::design_name;

// The search is answered within a round trip and the server's spacing of
// replies; this only bounds a probe that hangs.
constexpr int k_search_limit_ms = 20000;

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
            mivvo::bench::say("searched");
            std::_Exit(0);
        }
        if (deadline.hasExpired()) std::_Exit(1);
    });
    poll->start(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        static const char text[] = "usage: startup_probe <program folder>\n";
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, sizeof text - 1);
        return 2;
    }
    // As the program itself does: Qt sees the program name alone.
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QApplication application(qt_argc, qt_argv);
    const mivvo::bench::FirstFrameReporter reporter(search_then_leave);
    return mivvo::run_program(std::filesystem::path(argv[1]));
}
