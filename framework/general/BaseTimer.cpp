#include "framework/general/BaseTimer.h"

#include "platform/engine/Time.h"

namespace Keld::General {

void BaseTimer::ActivateTimer(bool activate) {
    hasActivateBeenCalled_ = true;
    timerIsActive_ = activate;
    timeRemaining_ = activate ? GetTimerDuration() : 0.0f;
}

void BaseTimer::Awake() {
    // A timer that code activated before its object first became active keeps its countdown.
    if (hasActivateBeenCalled_) return;
    ActivateTimer(false);
}

void BaseTimer::Update() {
    if (!timerIsActive_ || isPaused_) return;
    timeRemaining_ -= Engine::Time::UnscaledDeltaTime();
    if (timeRemaining_ > 0.0f) return;
    // Cleared before the callbacks run, so a callback may start a new countdown at once. The overshoot
    // below 0 is dropped.
    timeRemaining_ = 0.0f;
    timerIsActive_ = false;
    if (TimerCompleteAction.HasSubscribers()) TimerCompleteAction.Invoke();
}

}  // namespace Keld::General
