#include "shell/toolkit/shaped_window.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWindow>

#include "shell/toolkit/windows_colour.h"

namespace mivvo {

ShapedWindow::ShapedWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      // The window system's own move works where a window cannot place
      // itself (Wayland) and lets it snap to edges and screens.
      system_move_([this] { return windowHandle() && windowHandle()->startSystemMove(); }) {}

void ShapedWindow::set_background_picture(const RowPicture& picture) {
    background_ = picture;
    update();
}

void ShapedWindow::shape_window_from_picture(const RowPicture& picture, std::uint32_t transparent_colour) {
    const QRegion region = picture.region_without(colour_from_windows(transparent_colour).rgb());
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
    if (background_.is_null()) return;
    QPainter painter(this);
    // One rectangle of the paint region at a time: clipped to a rectangle,
    // the picture is copied row by row. Clipped to the whole region (the
    // outline, less the controls that paint themselves) it would go through
    // Qt's general span filler, which starts a pool of threads for a picture
    // this tall.
    for (const QRect& rect : event->region()) {
        painter.setClipRect(rect);
        background_.draw(painter, rect);
    }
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
