#include "shell/startup.h"

#include <QApplication>
#include <QComboBox>
#include <cstdint>
#include <iostream>

#include "core/chat_core.h"
#include "core/request_key.h"
#include "core/transcript.h"
#include "shell/main_window.h"
#include "shell/resources.h"
#include "shell/settings_file.h"
#include "shell/toolkit/first_frame.h"
#include "shell/toolkit/icon_list.h"
#include "shell/toolkit/program_end.h"

namespace mivvo {
namespace {

// The background picture's rounded corners are drawn in this colour.
constexpr std::uint32_t k_outline_colour = 0xFF00FF;
constexpr int k_emoticon_count = 28;
constexpr int k_start_size_item = 3;  // "12"
constexpr int k_start_face_item = 1;  // "宋体－PUA"

void release(std::string& text) { std::string().swap(text); }

}  // namespace

std::filesystem::path settings_path(const std::filesystem::path& program_folder) {
    return program_folder / "mivvo.ini";
}

void initialise_main_window(MainWindow& window, const EventArguments&) {
    ChatCore& core = window.core();
    set_format_defaults(core.format);
    window.view().set_send_controls_enabled(false);
    window.window().set_icon(resource_picture(k_application_icon).to_image());
    window.window().shape_window_from_picture(window.window().background_picture(), k_outline_colour);
    connect_to_server(core);
    auto& list = window.control<IconList>(design_name::emoticon_list);
    for (int i = 0; i < k_emoticon_count; ++i) list.insert_item(-1, QString::number(i), i);
    window.control<QComboBox>(design_name::size_combo).setCurrentIndex(k_start_size_item);
    window.control<QComboBox>(design_name::face_combo).setCurrentIndex(k_start_face_item);
    reset_transcript(core);
}

void free_global_texts(ChatCore& core) {
    FormatState& f = core.format;
    for (std::string* text : {&f.size_text, &f.face_text, &f.colour_text, &f.bold_open, &f.bold_close,
                              &f.italic_open, &f.italic_close, &f.underline_open, &f.underline_close,
                              &core.link.stranger_id, &core.link.last_reply_text})
        release(*text);
}

int run_program(const std::filesystem::path& program_folder) {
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
    QApplication::setApplicationName(QStringLiteral("Mivvo"));
    return run_program(QCoreApplication::applicationDirPath().toStdString());
}

}  // namespace mivvo
