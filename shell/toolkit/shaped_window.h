#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace mivvo {

// The pixels of the picture that are not of the given colour, with the
// picture's top-left corner at 0,0. A picture that cannot be read gives the
// empty region.
QRegion opaque_region(const QImage& picture, std::uint32_t transparent_colour);

// A top-level window without border or title bar that draws a background
// picture from its top-left corner and can take its outline from it. Having
// no title bar, it is dragged by its own background: a press there, not on
// a control, and a move of the pointer hand it to the window system's own
// move. Where that has none, the window follows the pointer itself.
class ShapedWindow final : public QWidget {
    Q_OBJECT
public:
    explicit ShapedWindow(QWidget* parent = nullptr);

    // The picture's file bytes (a BMP, say); empty for none.
    void set_background_picture(const QByteArray& file_bytes);
    const QByteArray& background_picture() const { return background_bytes_; }

    // Only the picture's pixels that are not of the colour (0x00BBGGRR) stay
    // drawn and clickable; everything outside the picture is cut away too. An
    // empty or unreadable picture leaves the outline whole: there is nothing
    // to cut it from.
    void shape_window_from_picture(const QByteArray& file_bytes, std::uint32_t transparent_colour);

    // The window icon from icon file bytes (ICO or any format Qt reads).
    void set_icon(const QByteArray& file_bytes);

    // What starts the window system's move while the button is down; true
    // when the window system took the drag over. For tests.
    void set_system_move(std::function<bool()> start) { system_move_ = std::move(start); }

signals:
    // The window became the active one; never while it is shrunk to 0 x 0.
    void activated();
    // The window was closed (by the window system, say); hiding is no close.
    void closed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A press on the background, until the drag is handed on or ends.
    struct Drag {
        QPoint pointer_at_press;  // on the screen
        QPoint window_at_press;
        bool following = false;  // the window follows the pointer itself
    };

    QByteArray background_bytes_;
    QPixmap background_;
    std::function<bool()> system_move_;
    std::optional<Drag> drag_;
};

}  // namespace mivvo
