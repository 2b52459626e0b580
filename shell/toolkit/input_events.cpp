#include "shell/toolkit/input_events.h"

#include <QCoreApplication>
#include <QKeyEvent>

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

void capture_mouse(QWidget& widget) { widget.grabMouse(); }

void release_mouse() {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

}  // namespace mivvo
