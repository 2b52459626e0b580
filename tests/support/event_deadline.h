#pragma once

#include <chrono>

namespace mivvo::testing {

// How long a test waits for an event that is sure to come. Generous: only a
// broken build ever waits this long, and a slow machine never does.
inline constexpr std::chrono::milliseconds k_event_deadline{15000};

// The same for Qt's waits, which count in milliseconds.
inline constexpr int k_event_deadline_ms = static_cast<int>(k_event_deadline.count());

}  // namespace mivvo::testing
