#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "shell/toolkit/row_picture.h"

namespace mivvo {

// A top-level window without border or title bar that draws a background
// picture from its top-left corner and can take its outline from it. Having
// no title bar, it is dragged by its own background: a press there, not on
// a control, and a move of the pointer hand it to the window system's own
// move. Where that has none, the window follows the pointer itself.
class ShapedWindow final : public QWidget {
    Q_OBJECT
public:
    explicit ShapedWindow(QWidget* parent = nullptr);

    // A null picture for none. The window keeps the picture, not a copy: one
    // that wraps pixels compiled into the program stays where it is.
    void set_background_picture(const RowPicture& picture);
    const RowPicture& background_picture() const { return background_; }

    // Only the picture's pixels that are not of the colour (0x00BBGGRR) stay
    // drawn and clickable; everything outside the picture is cut away too. A
    // null picture leaves the outline whole: there is nothing to cut it from.
    void shape_window_from_picture(const RowPicture& picture, std::uint32_t transparent_colour);

    void set_icon(const QImage& picture);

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

    RowPicture background_;
    std::function<bool()> system_move_;
    std::optional<Drag> drag_;
};

}  // namespace mivvo
