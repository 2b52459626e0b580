#pragma once

#include <QImage>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>
#include <utility>

namespace mivvo {

// The window's icon in the notification area. It appears at the first
// add_tray_icon; each later call puts it there again with the given icon and
// tip, replacing what it showed. It stays until the program ends.
class TrayIcon final : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);

    void add_tray_icon(const QImage& picture, const QString& tip);
    // Whether the desktop has a notification area to show the icon in; many
    // have none (a bare X server, some desktops by default), and it may come
    // and go while the program runs.
    bool has_notification_area() const { return probe_(); }
    // What answers has_notification_area instead of the platform; for tests.
    void set_notification_area_probe(std::function<bool()> probe) { probe_ = std::move(probe); }

    const QSystemTrayIcon& icon() const { return icon_; }
    QSystemTrayIcon& icon() { return icon_; }

signals:
    // Any mouse action on the icon, with Qt's activation reason.
    void tray_icon_event(int reason);

private:
    QSystemTrayIcon icon_;
    std::function<bool()> probe_ = &QSystemTrayIcon::isSystemTrayAvailable;
};

// Pops the menu up at a screen point without waiting; a choice triggers the
// item's action.
void popup_menu_at(QMenu& menu, int x, int y);

}  // namespace mivvo
