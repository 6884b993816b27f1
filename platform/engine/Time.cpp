/*
 * Serves clock queries from the shared runtime state and rebuilds the game clock from a tick
 * count. The getters do no timing of their own: apart from the realtime query, which asks the
 * backend, and the constant physics step, they read stored values.
 */
#include "platform/engine/Time.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Runtime.h"
#include "platform/engine/detail/RuntimeState.h"

namespace Engine {

namespace {
Detail::RuntimeState& State() {
    return Detail::CurrentState();
}
}  // namespace

float Time::DeltaTime() {
    return State().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::CurrentTime() {
    return static_cast<float>(State().time);
}
float Time::UnscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(State().backend->RealTimeNow());
}
int Time::FrameCount() {
    return State().frameCount;
}
float Time::TimeScale() {
    return State().timeScale;
}
// The negated test also rejects NaN, which `scale < 0` would let through.
void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.0f)) throw std::out_of_range("the time scale must be 0 or more");
    State().timeScale = scale;
}
float Time::FixedDeltaTime() {
    return Detail::FixedStep;
}
float Time::TickLength() {
    return State().settings.tickLength;
}
long long Time::GameTickCount() {
    return State().gameTicks;
}
void Time::RestoreGameClock(long long gameTicks) {
    if (gameTicks < 0) throw std::out_of_range("a game clock cannot be negative");
    Detail::RuntimeState& s = State();
    // The same additions as the ticks make, so the sums round as they did.
    const float delta = std::min(s.settings.tickLength, s.settings.maximumDeltaTime);
    double time = 0.0;
    double accumulator = 0.0;
    // Replays tick by tick, so the cost grows with `gameTicks`; zero leaves both sums at 0.
    for (long long i = 0; i < gameTicks; ++i) {
        time += delta;
        accumulator += delta;
        int steps = 0;
        while (accumulator >= Detail::FixedStep && steps < Detail::MaxFixedStepsPerTick) {
            accumulator -= Detail::FixedStep;
            ++steps;
        }
        // Reaching the cap drops the whole remainder, even one shorter than a step: with a cap of
        // 3 and a step of 1, say, 3.5 leaves 0, not 0.5.
        if (steps == Detail::MaxFixedStepsPerTick) accumulator = 0.0;
    }
    s.time = time;
    s.fixedAccumulator = accumulator;
    s.gameTicks = gameTicks;
}
float Time::MaximumDeltaTime() {
    return State().settings.maximumDeltaTime;
}

}  // namespace Engine
