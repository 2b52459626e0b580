#include "shell/tray_menu.h"

#include <QCursor>
#include <QMenu>

#include "core/chat_core.h"
#include "shell/gbk_text.h"
#include "shell/resources.h"
#include "shell/toolkit/message_box.h"
#include "shell/toolkit/program_end.h"
#include "shell/toolkit/shaped_window.h"
#include "shell/toolkit/tray_icon.h"

namespace mivvo {
namespace {

// Shrunk, the window stays shown at 0 x 0, which draws nothing.
void set_height(QWidget& w, int height) { w.resize(w.width(), height); }
void set_width(QWidget& w, int width) { w.resize(width, w.height()); }

}  // namespace

void minimise_to_tray(HandlerContext& context, const EventArguments&) {
    ShapedWindow& window = *context.controls.main_window;
    // Shrunk with no icon to bring it back, the window would be lost for
    // good: without a notification area it is minimised as any window is,
    // and the task bar gives it back.
    if (!context.controls.tray_icon->has_notification_area()) {
        window.showMinimized();
        return;
    }
    set_height(window, 0);
    set_width(window, 0);
    context.controls.tray_icon->add_tray_icon(resource_picture(k_application_icon).to_image(),
                                              QStringLiteral("Mivvo"));
}

void show_tray_menu(HandlerContext& context, const EventArguments&) {
    // Where the pointer is now, not where the event says it was.
    const int x = QCursor::pos().x();
    const int y = QCursor::pos().y();
    popup_menu_at(*context.controls.tray_menu, x, y);
}

void show_main_window(HandlerContext& context, const EventArguments&) {
    ShapedWindow& window = *context.controls.main_window;
    set_width(window, context.design_size.width());
    set_height(window, context.design_size.height());
    window.setVisible(true);
}

void hide_main_window(HandlerContext& context, const EventArguments&) {
    ShapedWindow& window = *context.controls.main_window;
    set_width(window, 0);
    set_height(window, 0);
    window.setVisible(false);
}

void restore_window_size(HandlerContext& context, const EventArguments&) {
    ShapedWindow& window = *context.controls.main_window;
    set_height(window, context.design_size.height());
    set_width(window, context.design_size.width());
}

void show_homepage_box(HandlerContext& context, const EventArguments&) {
    // Only shows the address: nothing is opened.
    show_message_box(context.controls.main_window,
                     QStringLiteral("Mivvo官方下载主页：") + from_gbk(context.core.settings.homepage_address),
                     0, QStringLiteral("欢迎登陆Mivvo官方主页"));
}

void show_help_box(HandlerContext& context, const EventArguments&) {
    show_message_box(context.controls.main_window,
                     QStringLiteral("Mivvo快捷方式：\r\nAlt＋S：发送聊天信息\r\nAlt+C:重新寻找陌生人"), 0,
                     QStringLiteral("Mivvo使用帮助"));
}

void quit_application(HandlerContext&, const EventArguments&) { end_program(0); }

}  // namespace mivvo
