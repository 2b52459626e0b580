#include "shell/toolkit/shaped_window.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QIcon>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include "shell/toolkit/windows_colour.h"

namespace mivvo {

QRegion opaque_region(const QImage& picture, std::uint32_t transparent_colour) {
    if (picture.isNull()) return {};
    // Compare whole opaque pixels, so a picture with or without an alpha
    // channel matches the colour alike.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb colour = colour_from_windows(transparent_colour).rgb();
    // The mask image holds 0 (black in its colour table) for the pixels that
    // keep their place, and a bitmap's region is its black pixels.
    return QRegion(QBitmap::fromImage(pixels.createMaskFromColor(colour, Qt::MaskInColor)));
}

ShapedWindow::ShapedWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {}

void ShapedWindow::set_background_picture(const QImage& picture) {
    background_ = picture;
    update();
}

void ShapedWindow::shape_window_from_picture(const QImage& picture, std::uint32_t transparent_colour) {
    const QRegion region = opaque_region(picture, transparent_colour);
    if (region.isEmpty())
        clearMask();
    else
        setMask(region);
}

void ShapedWindow::set_icon(const QImage& picture) { setWindowIcon(QIcon(QPixmap::fromImage(picture))); }

bool ShapedWindow::event(QEvent* event) {
    // Shrunk to nothing, the window is off the screen and cannot become the
    // active one: an activation that still arrives was asked for before it
    // shrank (a click on it, say) and must not bring it back.
    if (event->type() == QEvent::WindowActivate && !testAttribute(Qt::WA_OutsideWSRange)) emit activated();
    return QWidget::event(event);
}

void ShapedWindow::paintEvent(QPaintEvent* event) {
    if (background_.isNull()) return;
    QPainter painter(this);
    // One rectangle of the paint region at a time: clipped to a rectangle,
    // the picture is copied row by row. Clipped to the whole region (the
    // outline, less the controls that paint themselves) it would go through
    // Qt's general span filler, which starts a pool of threads for a picture
    // this tall.
    for (const QRect& rect : event->region()) {
        painter.setClipRect(rect);
        painter.drawImage(0, 0, background_);
    }
}

void ShapedWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

}  // namespace mivvo
