/*
 * A button that paints its current colour as an inset swatch and opens a colour dialog when
 * clicked. An accepted colour is stored and emitted.
 */
#include "shell/toolkit/colour_picker.h"

#include <QColorDialog>
#include <QPainter>

#include "shell/toolkit/windows_colour.h"

namespace mivvo {
namespace {
constexpr int k_swatch_margin = 4;
}

ColourPicker::ColourPicker(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, &ColourPicker::choose);
}

void ColourPicker::set_colour(std::uint32_t colour) {
    // Only the low 24 bits are kept: 0x12345678 is stored as 0x345678.
    colour_ = colour & 0xFFFFFF;
    update();
}

void ColourPicker::choose() {
    QColorDialog dialog(colour_from_windows(colour_), this);
    // The same dialog everywhere, and one that a test can drive.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // On cancel the colour stays as it was and nothing is emitted.
    if (dialog.exec() != QDialog::Accepted) return;
    set_colour(windows_colour(dialog.selectedColor()));
    emit colour_chosen(colour_);
}

void ColourPicker::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // Inset by 4 pixels on each side: on an 84 by 22 button the swatch is 76 by 14.
    const QRect swatch =
        rect().adjusted(k_swatch_margin, k_swatch_margin, -k_swatch_margin, -k_swatch_margin);
    painter.fillRect(swatch, colour_from_windows(colour_));
    painter.setPen(palette().color(QPalette::Mid));
    // The outline's rectangle is one pixel smaller so the pen stays inside the swatch.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

}  // namespace mivvo
