#pragma once

#include "game/flow/GameplayBehaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

/// Shows the restart control one second after a game has ended, and reloads the game scene (build
/// index 0, single mode) when the control is used during end-game. The reload goes straight to the
/// engine: every scene object, timer and subscription goes, process-wide state stays.
class RestartGameHandler : public GameplayBehaviour {
public:
    /// Delay between the end of a game and showing the restart control (unit: real s).
    static constexpr float ShowRestartDelay = 1.0f;
    /// Build index of the scene a restart loads.
    static constexpr int RestartSceneIndex = 0;

    RestartGameHandler() = default;

    /// Scene setting: the restart control, hidden except in end-game from one second after the end.
    Engine::Ref<Engine::GameObject> requestRestartObject;

    /// Wired to the restart control. Loads the game scene anew when in end-game; otherwise does nothing.
    /// Asks for one load per frame: further calls in the frame of a request do nothing.
    /// Throws std::logic_error when this handler was never initialised by a controller.
    void OnRequestRestart();

    void OnInitialise(GameplayController& gameplayController) override;
    void OnPreStartGameplay(bool fromRestart) override;
    void OnEndGameplay(bool gameplaySuccess) override;

private:
    void ShowRestartObject(bool show);

    int restartRequestedFrame_ = -1;
};
