// A bare frameless window of the program's size, or the same window holding
// a text browser with one line of Chinese (what any window that shows text
// pays at least: the font configuration and a CJK face). A Qt Widgets
// program and nothing more, so that it pays for no library of ours. It
// reports its first frame (first_frame_report.h) and ends.
//   bare_window_probe bare
//   bare_window_probe line

#include <QApplication>
#include <QTextBrowser>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "bench/gui/first_frame_report.h"

int main(int argc, char** argv) {
    const bool line = argc == 2 && std::strcmp(argv[1], "line") == 0;
    if (argc != 2 || (!line && std::strcmp(argv[1], "bare") != 0)) {
        static const char text[] = "usage: bare_window_probe bare | line\n";
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, sizeof text - 1);
        return 2;
    }
    // As the program does: Qt sees the program name alone.
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QApplication application(qt_argc, qt_argv);
    const mivvo::bench::FirstFrameReporter reporter([] { std::_Exit(0); });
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
