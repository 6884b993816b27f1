#pragma once

#include <chrono>
#include <functional>

#include "platform/clock/DateTime.h"

namespace Clock {

/// A local "now" that the user cannot move forward by changing the device clock while the app runs.
///
/// It reads the device's wall clock once, when it is created, as a universal instant, and from then on
/// adds the time of a clock that counts since boot, time the device spent asleep included (a phone
/// sleeps while its player is away, and that time is the point). Each reading is turned into local
/// time anew, so a change of time zone or of daylight-saving time during the run shows at once. The
/// process-wide instance creates itself on first use and lives until the process ends. `Now` is safe
/// from any thread.
class TamperResistantClock {
public:
    /// Time since boot, suspended time included, that only moves forward (unit: ns).
    using SinceBootSource = std::function<std::chrono::nanoseconds()>;

    /// A clock that starts at `universalStart` and advances with `sinceBoot` (the system's boot-time
    /// clock when empty).
    explicit TamperResistantClock(std::chrono::system_clock::time_point universalStart,
                                  SinceBootSource sinceBoot = {});

    /// The process-wide clock, started from the device's wall clock at first use.
    static TamperResistantClock& Instance();

    /// The local date-time now: the start plus the time since, in the device's current time zone.
    DateTime Now() const;
    /// The same moment as a universal instant, for what must not follow the device's time zone.
    std::chrono::system_clock::time_point UniversalNow() const;

private:
    /// The system's boot-time clock: the one OS call behind the default source.
    static std::chrono::nanoseconds SystemSinceBoot();

    std::chrono::system_clock::time_point universalStart_;
    SinceBootSource sinceBoot_;
    std::chrono::nanoseconds sinceBootAtStart_;
};

}  // namespace Clock
