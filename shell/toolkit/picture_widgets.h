#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <optional>

namespace mivvo {

// A text label drawn over a background picture; the picture is scaled to
// the label, so its frame stays whole.
class PictureLabel final : public QLabel {
    Q_OBJECT
public:
    explicit PictureLabel(QWidget* parent = nullptr);
    void set_background_picture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap background_;
};

// A plain container: a picture from its top-left corner, or a filled
// colour, with an optional one-pixel border.
class PictureBox final : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    void set_picture(const QPixmap& picture);
    void set_background_colour(const std::optional<QColor>& colour);
    void set_border(bool single_line);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    std::optional<QColor> background_colour_;
};

}  // namespace mivvo
