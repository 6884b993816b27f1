#include "platform/clock/TamperResistantClock.h"

#include <time.h>

namespace Clock {

std::chrono::nanoseconds TamperResistantClock::SystemSinceBoot() {
    // CLOCK_BOOTTIME goes on while the device is suspended; CLOCK_MONOTONIC (and steady_clock) stop.
    // Where the system has no boot-time clock, the monotonic one is the nearest there is.
#ifdef CLOCK_BOOTTIME
    constexpr clockid_t source = CLOCK_BOOTTIME;
#else
    constexpr clockid_t source = CLOCK_MONOTONIC;
#endif
    timespec now{};
    clock_gettime(source, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

TamperResistantClock::TamperResistantClock(std::chrono::system_clock::time_point universalStart,
                                           SinceBootSource sinceBoot)
    : universalStart_(universalStart), sinceBoot_(std::move(sinceBoot)) {
    if (!sinceBoot_) sinceBoot_ = &TamperResistantClock::SystemSinceBoot;
    sinceBootAtStart_ = sinceBoot_();
}

TamperResistantClock& TamperResistantClock::Instance() {
    static TamperResistantClock clock(std::chrono::system_clock::now());
    return clock;
}

DateTime TamperResistantClock::Now() const {
    return DateTime::ToLocal(UniversalNow());
}

std::chrono::system_clock::time_point TamperResistantClock::UniversalNow() const {
    const auto elapsed = sinceBoot_() - sinceBootAtStart_;
    return universalStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

}  // namespace Clock
