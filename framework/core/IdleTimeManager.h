#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/core/IIdleTimeListener.h"
#include "platform/clock/DateTime.h"
#include "platform/clock/TimeSpan.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"

/// Tells the active scene's `IIdleTimeListener` components how long the player was away.
///
/// A client reports a return with `OnRecoverFromIdle(when the player left)`. The time away is measured
/// against the tamper-resistant clock; the longest pending time is handed to every listener 0.1 s of
/// real time later, through a timer that survives scene loads. Listeners are looked up again at every
/// active-scene change (inactive objects included, persistent objects not). Nothing is stored: state
/// lives in memory for the process. Main thread only.
class IdleTimeManager {
public:
    IdleTimeManager() = delete;

    /// Reports that the player, who left at the local date-time `idleStarted`, is back. A start in the
    /// future, or one nearer than what is already pending, changes nothing but may start a delivery.
    static void OnRecoverFromIdle(const Clock::DateTime& idleStarted);

    /// "year:month:day:hour:minute:second" in plain decimals, e.g. "2024:3:5:7:8:9"; fractions of a
    /// second and the kind are dropped.
    static std::string GetLegacyDateString(const Clock::DateTime& dateTime);

    /// Reads the legacy text. Empty text, or not exactly six ':'-separated pieces: `defaultTime`.
    /// Throws std::invalid_argument for a piece that is not a decimal integer and std::out_of_range for
    /// numbers that make no valid date-time.
    static Clock::DateTime ConvertFromLegacyDateString(std::string_view dataTime,
                                                       const Clock::DateTime& defaultTime);

private:
    // Between tests (see Engine::ProcessStateReset): nothing pending and no
    // listeners, as at launch.
    static void ResetForTests();
    friend struct IdleTimeManagerSetup;

    struct Listener {
        Engine::Ref<Engine::Component> component;  // tells whether the listener is still there
        IIdleTimeListener* listener;
    };

    static void Initialize();
    static void OnActiveSceneChanged(Engine::Scene previous, Engine::Scene next);
    static void TryProcessIdleTime();
    static void DeliverIdleTime();

    static inline Clock::TimeSpan TimeSinceAway{};
    static inline std::vector<Listener> IdleTimeListeners{};
};
