#include "shell/toolkit/shaped_window.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "shell/toolkit/picture_reader.h"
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

ShapedWindow::ShapedWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      // The window system's own move works where a window cannot place
      // itself (Wayland) and lets it snap to edges and screens.
      system_move_([this] { return windowHandle() && windowHandle()->startSystemMove(); }) {}

void ShapedWindow::set_background_picture(const QByteArray& file_bytes) {
    background_bytes_ = file_bytes;
    background_ = QPixmap::fromImage(read_picture(file_bytes));
    update();
}

void ShapedWindow::shape_window_from_picture(const QByteArray& file_bytes, std::uint32_t transparent_colour) {
    // Usually the background's own bytes, already decoded.
    const QImage picture = file_bytes == background_bytes_ ? background_.toImage() : read_picture(file_bytes);
    const QRegion region = opaque_region(picture, transparent_colour);
    if (region.isEmpty())
        clearMask();
    else
        setMask(region);
}

void ShapedWindow::set_icon(const QByteArray& file_bytes) {
    setWindowIcon(QIcon(QPixmap::fromImage(read_picture(file_bytes))));
}

bool ShapedWindow::event(QEvent* event) {
    // Shrunk to nothing, the window is off the screen and cannot become the
    // active one: an activation that still arrives was asked for before it
    // shrank (a click on it, say) and must not bring it back.
    if (event->type() == QEvent::WindowActivate && !testAttribute(Qt::WA_OutsideWSRange)) emit activated();
    return QWidget::event(event);
}

void ShapedWindow::paintEvent(QPaintEvent*) {
    if (background_.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
}

void ShapedWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

void ShapedWindow::mousePressEvent(QMouseEvent* event) {
    drag_.reset();
    // A press that a control passed on (a label's, a disabled button's) is
    // still on that control.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    drag_ = Drag{.pointer_at_press = event->globalPosition().toPoint(), .window_at_press = pos()};
    event->accept();
}

void ShapedWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_ || !(event->buttons() & Qt::LeftButton)) {
        drag_.reset();
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint moved = event->globalPosition().toPoint() - drag_->pointer_at_press;
    if (!drag_->following) {
        // Handed on at the first move, so the window stays under the pointer
        // where it was grabbed: the window system moves it from where the
        // pointer is now. Its release then never reaches us.
        if (system_move_()) {
            drag_.reset();
            return;
        }
        drag_->following = true;
    }
    move(drag_->window_at_press + moved);
}

void ShapedWindow::mouseReleaseEvent(QMouseEvent* event) {
    drag_.reset();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace mivvo
