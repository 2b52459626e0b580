#pragma once

#include <QObject>
#include <QWidget>

namespace mivvo {

// Windows-style shift state of a key press: Shift 1, Ctrl 2, Alt 4, added up.
int shift_state(Qt::KeyboardModifiers modifiers);

// The Windows virtual-key code of a Qt key: letters and digits are their
// upper-case ASCII code, as there, and the modifier keys Shift 16, Ctrl 17,
// Alt 18; other keys give 0.
int virtual_key_code(int qt_key);

// Reports every key press on a widget as (virtual-key code, shift state),
// also with Alt held, and then lets the key reach the widget. A key pressed
// with Alt reaches it without its character: Alt chords are commands and
// never type, so Alt+S does not leave an "s" behind. A disabled widget
// reports nothing.
class KeyDownWatcher final : public QObject {
    Q_OBJECT
public:
    explicit KeyDownWatcher(QWidget& watched);

signals:
    void key_down(int key_code, int shift_state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool passing_on_ = false;
};

// While captured, every mouse move goes to the widget, also from outside it,
// until released or until the widget is destroyed. So do the clicks, but only
// while the widget is shown: a hidden widget keeps hearing the moves over the
// application's windows, while a click goes to the control the user sees
// under the pointer. Shown again, it takes the clicks again.
void capture_mouse(QWidget& widget);
void release_mouse();

}  // namespace mivvo
