#include "shell/tray_menu.h"

#include <QCursor>

#include "shell/gbk_text.h"
#include "shell/main_window.h"
#include "shell/resources.h"
#include "shell/toolkit/message_box.h"
#include "shell/toolkit/program_end.h"

namespace mivvo {
namespace {

// Shrunk, the window stays shown at 0 x 0, which draws nothing.
void set_height(QWidget& w, int height) { w.resize(w.width(), height); }
void set_width(QWidget& w, int width) { w.resize(width, w.height()); }

QSize design_size() { return main_window_definition().geometry.size(); }

}  // namespace

void minimise_to_tray(MainWindow& window, const EventArguments&) {
    set_height(window.window(), 0);
    set_width(window.window(), 0);
    window.tray().add_tray_icon(resource_picture(k_application_icon).to_image(), QStringLiteral("Mivvo"));
}

void show_tray_menu(MainWindow& window, const EventArguments&) {
    // Where the pointer is now, not where the event says it was.
    const int x = QCursor::pos().x();
    const int y = QCursor::pos().y();
    popup_menu_at(window.tray_menu(), x, y);
}

void show_main_window(MainWindow& window, const EventArguments&) {
    set_width(window.window(), design_size().width());
    set_height(window.window(), design_size().height());
    window.window().setVisible(true);
}

void hide_main_window(MainWindow& window, const EventArguments&) {
    set_width(window.window(), 0);
    set_height(window.window(), 0);
    window.window().setVisible(false);
}

void restore_window_size(MainWindow& window, const EventArguments&) {
    set_height(window.window(), design_size().height());
    set_width(window.window(), design_size().width());
}

void show_homepage_box(MainWindow& window, const EventArguments&) {
    // Only shows the address: nothing is opened.
    show_message_box(
        &window.window(),
        QStringLiteral("Mivvo官方下载主页：") + from_gbk(window.core().settings.homepage_address), 0,
        QStringLiteral("欢迎登陆Mivvo官方主页"));
}

void show_help_box(MainWindow& window, const EventArguments&) {
    show_message_box(&window.window(),
                     QStringLiteral("Mivvo快捷方式：\r\nAlt＋S：发送聊天信息\r\nAlt+C:重新寻找陌生人"), 0,
                     QStringLiteral("Mivvo使用帮助"));
}

void quit_application(MainWindow&, const EventArguments&) { end_program(0); }

}  // namespace mivvo
