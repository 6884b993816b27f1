#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallbackList.h"

namespace Keld::General {

/// A one-shot countdown on real (unscaled) time, advanced in its object's per-frame update, so its
/// callbacks always run on the main thread at a frame boundary and keep running while the time scale is 0.
///
/// States: idle (inactive, 0 left) -> running (`ActivateTimer(true)`) -> paused and back (`IsPaused`) ->
/// fired (idle again, `TimerCompleteAction` raised) or stopped (`ActivateTimer(false)`, nothing raised).
/// The countdown advances only while the object is active and the component enabled.
class BaseTimer : public Engine::Behaviour {
public:
    /// Raised each time a countdown ends. Subscribers stay until they remove themselves.
    Engine::CallbackList<> TimerCompleteAction;

    /// Seconds left in the current countdown; 0 when inactive (unit: real s).
    float TimeRemaining() const { return timeRemaining_; }
    /// True while a countdown runs, also while paused.
    bool TimerIsActive() const { return timerIsActive_; }
    /// While true an active timer does not count down.
    bool IsPaused() const { return isPaused_; }
    void SetIsPaused(bool paused) { isPaused_ = paused; }

    /// true: (re)start from the full `GetTimerDuration()`; false: stop without firing.
    /// Leaves `IsPaused` and the subscribers alone.
    void ActivateTimer(bool activate);

    /// The duration `ActivateTimer(true)` loads (unit: real s).
    virtual float GetTimerDuration() const = 0;

protected:
    BaseTimer() = default;
    BaseTimer(const BaseTimer& other) = default;

    void Awake() override;
    void Update() override;

private:
    float timeRemaining_ = 0.0f;
    bool timerIsActive_ = false;
    bool hasActivateBeenCalled_ = false;
    bool isPaused_ = false;
};

}  // namespace Keld::General
