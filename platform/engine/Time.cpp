#include "platform/engine/Time.h"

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
void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.0f)) throw std::out_of_range("the time scale must be 0 or more");
    State().timeScale = scale;
}
float Time::FixedDeltaTime() {
    return 0.02f;
}
float Time::MaximumDeltaTime() {
    return State().settings.maximumDeltaTime;
}

}  // namespace Engine
