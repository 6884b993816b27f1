#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/general/BaseTimer.h"

namespace Keld::General {

/// The concrete timer: a countdown of `timerDuration` seconds.
///
/// Reusable use: `CreateTimerInScene` (or a timer placed in a scene), `SetTimerDuration`, subscribe to
/// `TimerCompleteAction`, `ActivateTimer(true)`; after it fires, `ActivateTimer(true)` again.
/// Fire-and-forget use: `StartTimer`.
class SetTimer : public BaseTimer {
public:
    SetTimer() = default;
    /// A timer placed in a scene with its duration set there (unit: real s, not negative).
    explicit SetTimer(float timerDuration) : timerDuration_(timerDuration) {}
    SetTimer(const SetTimer&) = default;

    /// Stores the duration for the next `ActivateTimer(true)`; a running countdown is not changed.
    void SetTimerDuration(float timerDuration) { timerDuration_ = timerDuration; }
    float GetTimerDuration() const override { return timerDuration_; }

    /// Creates an idle timer on a new active object named `name` ("Timer" when none is given; an empty
    /// name stays empty), kept across scene loads when asked, otherwise in the active scene.
    static SetTimer& CreateTimerInScene(std::optional<std::string> name = std::nullopt,
                                        bool keepAcrossSceneLoads = false);

    /// Starts a fire-and-forget timer: after `duration` real seconds `onComplete` runs once and the
    /// timer's object is destroyed. Its object is named `objectName`, or "Timer <duration>s" (the duration
    /// in its shortest text, e.g. "Timer 0.5s"). If the object goes first (a scene load, when not kept
    /// across loads), `onComplete` never runs. A duration of 0 or less fires on the next update.
    static void StartTimer(float duration, std::function<void()> onComplete,
                           std::optional<std::string> objectName = std::nullopt,
                           bool keepAcrossSceneLoads = false);

    /// "Timer " + `duration` in plain decimal with the shortest digits that read back + "s": "Timer 0.5s",
    /// "Timer 100000s". A duration that is not a number or infinite reads "Timer NaNs", "Timer Infinitys",
    /// "Timer -Infinitys": the engine's text forms of those values (see `Engine::NumberText`).
    static std::string DefaultName(float duration);

    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

private:
    float timerDuration_ = 0.0f;
};

}  // namespace Keld::General
