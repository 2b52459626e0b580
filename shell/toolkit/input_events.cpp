#include "shell/toolkit/input_events.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace mivvo {

int shift_state(Qt::KeyboardModifiers modifiers) {
    int state = 0;
    if (modifiers & Qt::ShiftModifier) state |= 1;
    if (modifiers & Qt::ControlModifier) state |= 2;
    if (modifiers & Qt::AltModifier) state |= 4;
    return state;
}

int virtual_key_code(int qt_key) {
    if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) || (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9))
        return qt_key;
    switch (qt_key) {
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: return 0;
    }
}

KeyDownWatcher::KeyDownWatcher(QWidget& watched) : QObject(&watched) { watched.installEventFilter(this); }

bool KeyDownWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || passing_on_) return QObject::eventFilter(watched, event);
    // A disabled control takes no key presses, even one sent straight to it.
    if (auto* widget = qobject_cast<QWidget*>(watched); widget && !widget->isEnabled()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    emit key_down(virtual_key_code(key->key()), shift_state(key->modifiers()));
    if (!(key->modifiers() & Qt::AltModifier) || key->text().isEmpty()) return false;
    QKeyEvent without_text(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                           key->nativeVirtualKey(), key->nativeModifiers(), QString(), key->isAutoRepeat(),
                           key->count());
    passing_on_ = true;
    QCoreApplication::sendEvent(watched, &without_text);
    passing_on_ = false;
    event->setAccepted(without_text.isAccepted());
    return true;
}

namespace {

// The one capture, a child of the captured widget so that it ends with it.
// Shown, the widget holds Qt's pointer grab. Hidden, it must not: a grab
// sends every click to it, so the user's clicks on what lies under its empty
// place would go to a control they cannot see. It then hears the moves
// through an application-wide filter on the windows' own mouse events.
class MouseCapture final : public QObject {
public:
    explicit MouseCapture(QWidget& widget) : QObject(&widget), widget_(widget) {
        QCoreApplication::instance()->installEventFilter(this);
        widget_.installEventFilter(this);
        if (widget_.isVisible()) widget_.grabMouse();
    }
    ~MouseCapture() override {
        if (QWidget::mouseGrabber() == &widget_) widget_.releaseMouse();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_) {
            // Hidden with a parent, or with the window (minimised, say), the
            // widget is told too.
            if (event->type() == QEvent::Hide && QWidget::mouseGrabber() == &widget_) widget_.releaseMouse();
            if (event->type() == QEvent::Show && widget_.isVisible()) widget_.grabMouse();
        } else if (event->type() == QEvent::MouseMove && watched->isWindowType() && !widget_.isVisible()) {
            pass_on(*static_cast<QMouseEvent*>(event));
        }
        return false;
    }

private:
    void pass_on(const QMouseEvent& move) {
        QMouseEvent relayed(QEvent::MouseMove, widget_.mapFromGlobal(move.globalPosition()),
                            move.globalPosition(), move.button(), move.buttons(), move.modifiers(),
                            move.pointingDevice());
        QCoreApplication::sendEvent(&widget_, &relayed);
    }

    QWidget& widget_;
};

QPointer<MouseCapture>& current_capture() {
    static QPointer<MouseCapture> capture;
    return capture;
}

}  // namespace

void capture_mouse(QWidget& widget) {
    if (current_capture() && current_capture()->parent() == &widget) return;
    release_mouse();
    current_capture() = new MouseCapture(widget);
}

void release_mouse() {
    delete current_capture().data();
    // Whoever else holds Qt's grab lets go as well, as with one system-wide capture.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

}  // namespace mivvo
