#include "shell/toolkit/image_button.h"

#include <QPainter>

namespace mivvo {
namespace {
constexpr qreal k_disabled_opacity = 0.5;
}

ImageButton::ImageButton(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
    // Picture buttons are mouse-only; the keyboard focus stays where the user typed.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void ImageButton::set_pictures(const QList<QPixmap>& pictures) {
    pictures_ = pictures.mid(0, k_max_pictures);
    update();
}

void ImageButton::set_pressed(bool pressed) {
    pressed_ = pressed;
    update();
}

int ImageButton::current_picture() const {
    int wanted = 0;
    if (kind_ == Kind::two_state) {
        if (pressed_ || isDown())
            wanted = 2;
        else if (underMouse() && isEnabled())
            wanted = 1;
    } else if (isDown()) {
        wanted = 1;
    }
    if (wanted < pictures_.size() && !pictures_[wanted].isNull()) return wanted;
    return 0;
}

QSize ImageButton::sizeHint() const { return pictures_.isEmpty() ? QSize(16, 16) : pictures_.front().size(); }

void ImageButton::paintEvent(QPaintEvent*) {
    if (pictures_.isEmpty()) return;
    const QPixmap& picture = pictures_[current_picture()];
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pictures have no disabled face; a faded one tells the user a click does nothing.
    if (!isEnabled()) painter.setOpacity(k_disabled_opacity);
    painter.drawPixmap(rect(), picture);
}

}  // namespace mivvo
