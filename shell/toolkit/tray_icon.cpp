#include "shell/toolkit/tray_icon.h"

#include <QIcon>
#include <QPixmap>

namespace mivvo {

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {
    connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        emit tray_icon_event(static_cast<int>(reason));
    });
}

void TrayIcon::add_tray_icon(const QImage& picture, const QString& tip) {
    icon_.setIcon(QIcon(QPixmap::fromImage(picture)));
    icon_.setToolTip(tip);
    // Hidden first, so a tray host that lost the icon gets it again.
    icon_.hide();
    icon_.show();
}

void popup_menu_at(QMenu& menu, int x, int y) { menu.popup(QPoint(x, y)); }

}  // namespace mivvo
