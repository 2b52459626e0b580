#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <chrono>
#include <functional>

namespace mivvo::testing {

// Generous: only a broken build ever waits this long.
inline constexpr std::chrono::milliseconds k_event_deadline{15000};

// Runs the event loop until the condition holds or the deadline passes, and
// says whether it holds. The loop blocks until an event comes; a timer wakes
// it at the deadline, so nothing polls or sleeps.
inline bool wait_until(const std::function<bool()>& condition,
                       std::chrono::milliseconds deadline = k_event_deadline) {
    const QDeadlineTimer expiry(deadline, Qt::PreciseTimer);
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!condition()) {
        if (expiry.hasExpired()) return false;
        // Re-armed whenever it has fired, in case it fired a little early.
        if (!wake.isActive()) wake.start(std::chrono::milliseconds(expiry.remainingTime() + 1));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace mivvo::testing
