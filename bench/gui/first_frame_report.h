#pragma once

// What every start-up probe reports, and when: the moment a window's first
// frame is on screen it writes "painted" and the process's peak resident
// memory in KiB on standard output. Qt Widgets only, so the bare probes link
// nothing else.

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

namespace mivvo::bench {

inline long peak_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return -1;
}

inline void say(const char* word) {
    const std::string line = std::string(word) + " " + std::to_string(peak_kib()) + "\n";
    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, line.data(), line.size());
}

// The first paint event of a window starts a frame; the whole frame,
// children included, is painted and flushed before the event loop takes the
// next posted call, which reports it and then runs `then`.
class FirstFrameReporter final : public QObject {
public:
    explicit FirstFrameReporter(std::function<void()> then) : then_(std::move(then)) {
        QApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!reported_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            reported_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    say("painted");
                    then_();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> then_;
    bool reported_ = false;
};

}  // namespace mivvo::bench
