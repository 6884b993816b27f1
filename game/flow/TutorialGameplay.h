#pragma once

#include "game/flow/GameplayBehaviour.h"
#include "platform/engine/Ref.h"

namespace Engine {
class GameObject;
}
class IngredientDropper;
class TransformMover;

/// Teaches the one gesture: until the player has completed it once (stored in preference storage), each
/// game holds its first ingredient in the middle of the path, shows the tap-to-drop prompt and refuses
/// taps for half a second after that; the first drop completes it for good.
class TutorialGameplay final : public GameplayBehaviour {
public:
    /// The preference key of the completion flag.
    static constexpr const char* CompletedTutorialSaveKey = "CompletedTutorialSaveDataKey";

    struct Settings {
        Engine::Ref<TransformMover> transformMover;
        Engine::Ref<IngredientDropper> ingredientDropper;
        Engine::Ref<Engine::GameObject> tapToDropDisplayObject;
    };

    TutorialGameplay() = default;
    explicit TutorialGameplay(Settings settings);

    /// True from the start of a tutorial until its completion.
    bool TutorialIsActive() const { return tutorialIsActive_; }
    /// As stored: an integer above 0 means completed.
    static bool HasCompletedTutorial();

    void OnInitialise(GameplayController& gameplayController) override;
    void OnPreStartGameplay(bool fromRestart) override;
    void OnStartGameplay() override;

private:
    static void SetHasCompletedTutorial(bool completed);
    void StartTutorial();
    void StartDropTutorialStep();
    void OnHitHalfwayPoint();
    void OnDropIngredient();
    void OnTutorialComplete();
    void ShowPrompt(bool show);

    bool tutorialIsActive_ = false;
    Engine::Ref<TransformMover> transformMover_;
    Engine::Ref<IngredientDropper> ingredientDropper_;
    Engine::Ref<Engine::GameObject> tapToDropDisplayObject_;
};
