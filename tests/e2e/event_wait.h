#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <chrono>
#include <functional>

#include "tests/support/event_deadline.h"

namespace mivvo::testing {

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
