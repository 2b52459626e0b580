// Starts the real window in a program folder, a bare window of the same
// size, or a bare window with one line of Chinese text (what any window
// that shows text pays at least: the font configuration and a CJK face), and
// ends the moment its first frame is on screen: it then writes "painted" on
// standard output and leaves without tearing anything down, so the
// process's peak memory is that of a window just shown.
//   startup_probe window <program folder>
//   startup_probe bare
//   startup_probe labelled

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "shell/program.h"

namespace {

// The window's first paint event starts a frame; the whole frame, children
// included, is painted and flushed before the event loop takes the next
// posted call.
class FirstFrameReporter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!reported_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            reported_ = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    static const char line[] = "painted\n";
                    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, line, sizeof line - 1);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool reported_ = false;
};

int usage() {
    static const char text[] = "usage: startup_probe window <program folder> | bare | labelled\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, sizeof text - 1);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool window = argc == 3 && std::strcmp(argv[1], "window") == 0;
    const bool bare = argc == 2 && std::strcmp(argv[1], "bare") == 0;
    const bool labelled = argc == 2 && std::strcmp(argv[1], "labelled") == 0;
    if (!window && !bare && !labelled) return usage();

    // As the program itself does: Qt sees the program name alone.
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QApplication application(qt_argc, qt_argv);
    FirstFrameReporter reporter;
    application.installEventFilter(&reporter);
    if (window) {
        QApplication::setApplicationName(QStringLiteral("Mivvo"));
        return mivvo::run_program(std::filesystem::path(argv[2]));
    }
    QWidget plain;
    plain.resize(689, 588);
    if (labelled) (new QLabel(QString::fromUtf8("状态：准备就绪"), &plain))->move(10, 10);
    plain.show();
    return QApplication::exec();
}
