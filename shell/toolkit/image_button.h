#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPixmap>
#include <QString>

namespace mivvo {

// A button drawn only from pictures, with a free text tag and, for the
// two-state kind, a pressed state that its owner sets (a click alone never
// changes it).
//   plain:     picture 1 normal, picture 2 while the mouse holds it down
//   two_state: picture 1 up, picture 2 under the mouse, picture 3 pressed
// A missing picture falls back to picture 1. Pictures of another size are
// scaled to the button, so a frame drawn at their edge stays whole.
class ImageButton final : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { plain, two_state };
    static constexpr int k_max_pictures = 4;

    explicit ImageButton(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    void set_pictures(const QList<QPixmap>& pictures);

    const QString& tag() const { return tag_; }
    void set_tag(const QString& tag) { tag_ = tag; }

    bool is_pressed() const { return pressed_; }
    void set_pressed(bool pressed);

    // The index of the picture drawn now, from 0.
    int current_picture() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    QList<QPixmap> pictures_;
    QString tag_;
    bool pressed_ = false;
};

}  // namespace mivvo
