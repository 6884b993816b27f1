#pragma once

#include "game/flow/GameplayBehaviour.h"
#include "platform/engine/Ref.h"

namespace Engine {
class Animation;
}

/// Drives the one clip that moves the score display between its in-game look (clip start) and its
/// end-game look (clip end): forward at each end of a game, backwards at the first start after launch,
/// out of the end-game look the player saw on launch.
class ScoreDisplay final : public GameplayBehaviour {
public:
    ScoreDisplay() = default;
    explicit ScoreDisplay(Engine::Ref<Engine::Animation> animationEndGame);

    /// Set at the first start of a game in the process; never cleared.
    static bool HasPlayed();
    /// Test-only: not played yet, as at launch (see Engine::ProcessStateReset).
    static void ResetForTests();

    void OnInitialise(GameplayController& gameplayController) override;
    void OnStartGameplay() override;
    void OnEndGameplay(bool gameplaySuccess) override;

private:
    void SetNormalizedSpeed(float normalizedSpeed);

    Engine::Ref<Engine::Animation> animationEndGame_;
};
