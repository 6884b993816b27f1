#include "platform/clock/TamperResistantClock.h"

namespace Clock {

TamperResistantClock::TamperResistantClock(DateTime localStart, MonotonicSource monotonic)
    : start_(localStart), monotonic_(std::move(monotonic)) {
    if (!monotonic_) {
        monotonic_ = [] {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
        };
    }
    monotonicAtStart_ = monotonic_();
}

TamperResistantClock& TamperResistantClock::Instance() {
    static TamperResistantClock clock(DateTime::Now());
    return clock;
}

DateTime TamperResistantClock::Now() const {
    const auto elapsed = monotonic_() - monotonicAtStart_;
    return start_ + TimeSpan(elapsed.count() / 100);
}

}  // namespace Clock
