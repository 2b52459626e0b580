#pragma once

#include <QImage>
#include <QList>
#include <QListWidget>
#include <QPixmap>
#include <QSize>

namespace mivvo {

// A list of pictures with captions whose pictures come from an image list:
// one strip of equally sized images side by side, image i at x = i * width.
// It reports every mouse move in its own coordinates, also while it holds the
// mouse capture and the pointer is outside it (then negative to the left and
// above), and a click on an item as a choice.
class IconList final : public QListWidget {
    Q_OBJECT
public:
    explicit IconList(QWidget* parent = nullptr);

    void set_image_list(const QImage& strip, QSize image_size);
    int image_count() const { return static_cast<int>(images_.size()); }
    QPixmap image(int index) const { return images_.value(index); }

    // Position -1 (or any past the end) appends. An image index outside the
    // image list gives an item without a picture.
    void insert_item(int position, const QString& caption, int image_index);
    QString item_caption(int index) const;
    // The row of the current item, -1 for none.
    int selected_index() const;

    // The widget that takes the mouse capture for the list.
    QWidget* mouse_target() const { return viewport(); }

signals:
    void item_chosen();
    // key_state: the mouse buttons and modifier keys held, Windows-style.
    void mouse_moved(int x, int y, int key_state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPixmap> images_;
};

}  // namespace mivvo
