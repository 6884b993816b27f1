#pragma once

#include <vector>

#include "game/flow/GameplayBehaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

/// Ends the pre-start. In the first game of the process it shows the tap-to-start objects and waits for a
/// tap; in every later game it starts the game by itself half a second after the pre-start began.
///
/// The tap check runs every frame and accepts a tap only when, in this order: tap-to-start mode is on;
/// the primary pointer went down this frame; the pointer is not over a UI element that takes clicks;
/// the game clock (scaled seconds since launch) is past 1.0 s. It does not look at the phase, so a second
/// tap before tap-to-start mode goes off (half a second after the start) starts the game again.
/// Delays run on real-time timers of the current scene, so they go on while the time scale is 0.
class StartGameHandler : public GameplayBehaviour {
public:
    /// Delay of the automatic start after the pre-start begins (unit: real s).
    static constexpr float AutoStartDelay = 0.5f;
    /// Delay between the start of a game and leaving tap-to-start mode (unit: real s).
    static constexpr float TapToStartOffDelay = 0.5f;
    /// Game clock that must have passed, strictly, before a tap can start the first game (unit: scaled s).
    static constexpr float EarliestTapTime = 1.0f;

    StartGameHandler() = default;

    /// Scene setting: shown while the handler waits for the tap, hidden otherwise. May be empty.
    std::vector<Engine::Ref<Engine::GameObject>> tapToStartObjects;

    /// Switches tap-to-start mode and shows or hides every tap-to-start object, in order.
    void EnableTapToStartMode(bool enable);
    /// True while the handler listens for the starting tap.
    bool InTapToStartMode() const { return inTapToStartMode_; }

    void OnInitialise(GameplayController& gameplayController) override;
    void OnPreStartGameplay(bool fromRestart) override;
    void OnStartGameplay() override;

protected:
    /// The tap check.
    void Update() override;

private:
    bool inTapToStartMode_ = false;
};
