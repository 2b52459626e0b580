#include "shell/toolkit/first_frame.h"

#include <QEvent>
#include <QPointer>

namespace mivvo {
namespace {

class FirstFrameWatcher final : public QObject {
public:
    FirstFrameWatcher(QWidget& window, std::function<void()> routine)
        : QObject(&window), window_(&window), routine_(std::move(routine)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint) {
            window_->removeEventFilter(this);
            // The window's paint event opens its frame; children are painted
            // and the frame flushed before the event loop takes this call.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    routine_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> routine_;
};

}  // namespace

void after_first_frame(QWidget& window, std::function<void()> routine) {
    new FirstFrameWatcher(window, std::move(routine));
}

}  // namespace mivvo
