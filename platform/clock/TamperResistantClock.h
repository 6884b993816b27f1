#pragma once

#include <chrono>
#include <functional>

#include "platform/clock/DateTime.h"

namespace Clock {

/// A local "now" that the user cannot move forward by changing the device clock while the app runs.
///
/// It reads the device's local date-time once, when it is created, and from then on adds the time of a
/// monotonic clock that counts since creation. The process-wide instance creates itself on first use
/// and lives until the process ends. `Now` is cheap and safe from any thread.
class TamperResistantClock {
public:
    /// Time since some fixed start that only moves forward (unit: ns).
    using MonotonicSource = std::function<std::chrono::nanoseconds()>;

    /// A clock that starts at `localStart` and advances with `monotonic` (steady_clock when empty).
    explicit TamperResistantClock(DateTime localStart, MonotonicSource monotonic = {});

    /// The process-wide clock, started from the device's local time at first use.
    static TamperResistantClock& Instance();

    /// The local date-time now: the start plus the monotonic time elapsed since.
    DateTime Now() const;

private:
    DateTime start_;
    MonotonicSource monotonic_;
    std::chrono::nanoseconds monotonicAtStart_;
};

}  // namespace Clock
