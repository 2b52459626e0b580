// Runs the whole program in a given folder and ends it one way, so a test
// can see the exit code the process really gives:
//   quit_probe FOLDER exit_button|tray_menu|window_closed
#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <cstdio>

#include "shell/program.h"

namespace {

QWidget* main_window() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("main_window")) return w;
    return nullptr;
}

void end_by(const QString& way) {
    QWidget* window = main_window();
    if (!window) return;
    if (way == QLatin1String("exit_button")) {
        if (auto* button = window->findChild<QAbstractButton*>(QStringLiteral("图形按钮3"))) button->click();
    } else if (way == QLatin1String("tray_menu")) {
        if (auto* menu = window->findChild<QMenu*>(QStringLiteral("tray_menu")))
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("退出Mivvo")) action->trigger();
    } else if (way == QLatin1String("window_closed")) {
        window->close();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quit_probe FOLDER exit_button|tray_menu|window_closed\n");
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mivvo"));
    const QString way = QString::fromLocal8Bit(argv[2]);
    QTimer::singleShot(0, [way] { end_by(way); });
    return mivvo::run_program(argv[1]);
}
