#include "shell/toolkit/picture_widgets.h"

#include <QPainter>

namespace mivvo {

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent) {
    // Captions can carry what a server sent; they show as the text they are,
    // never as markup that could load pictures or change the label.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Keep the text off the picture's rounded edge.
    setIndent(8);
}

void PictureLabel::set_background_picture(const QPixmap& picture) {
    background_ = picture;
    update();
}

void PictureLabel::paintEvent(QPaintEvent* event) {
    if (!background_.isNull()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), background_);
    }
    QLabel::paintEvent(event);
}

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {}

void PictureBox::set_picture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void PictureBox::set_background_colour(const std::optional<QColor>& colour) {
    background_colour_ = colour;
    update();
}

void PictureBox::set_border(bool single_line) {
    setFrameStyle(single_line ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(1);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        if (background_colour_) painter.fillRect(rect(), *background_colour_);
        if (!picture_.isNull()) painter.drawPixmap(0, 0, picture_);
    }
    QFrame::paintEvent(event);
}

}  // namespace mivvo
