#include "shell/program.h"

#include <QApplication>
#include <iostream>

#include "core/request_key.h"
#include "shell/main_window.h"
#include "shell/settings_file.h"
#include "shell/startup.h"
#include "shell/toolkit/first_frame.h"
#include "shell/toolkit/program_end.h"
#include "shell/toolkit/translations.h"

namespace mivvo {

int run_program(const std::filesystem::path& program_folder) {
    QApplication::setApplicationName(QStringLiteral("Mivvo"));
    // Every text of the window is Chinese, whatever the user's locale: so are
    // the buttons of its boxes and the colour dialog, where Qt's translation
    // is installed.
    load_toolkit_translation(QLocale(QLocale::Chinese, QLocale::China), *QCoreApplication::instance());
    // A box closed while the window is hidden must not end the program;
    // the window's own close does (below).
    QApplication::setQuitOnLastWindowClosed(false);
    MainWindow window({.program_folder = program_folder,
                       .settings = read_settings_file(settings_path(program_folder), std::cerr)});
    register_end_routine([&window] { free_global_texts(window.core()); });
    QObject::connect(&window.window(), &ShapedWindow::closed, &window.window(),
                     [] { QCoreApplication::quit(); });
    // A password of the installation's own has its key derived off the GUI
    // thread once the window is up, so that neither the window nor the
    // first search waits for it.
    after_first_frame(window.window(),
                      [&window] { prepare_request_key(window.core().settings.request_password); });
    window.load_window();
    QApplication::exec();
    // The loop also ends when the window was closed some other way.
    end_program(0);
    return 0;
}

int program_entry(int argc, char** argv) {
    // The program reads no command line: Qt is shown the program name alone.
    int qt_argc = argc > 0 ? 1 : 0;
    char* qt_argv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication application(qt_argc, qt_argv);
    return run_program(QCoreApplication::applicationDirPath().toStdString());
}

}  // namespace mivvo
