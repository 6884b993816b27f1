/*
 * Runs a short tutorial on top of a normal game by steering the mover and the dropper and
 * listening to their callbacks. OnStartGameplay checks the stored flag and, if it is unset,
 * StartTutorial subscribes and puts the mover in halfway mode with drops blocked. The halfway
 * callback shows the prompt and later lifts the block; the first drop stores the completion and
 * takes the mover out of halfway mode. Both callbacks do nothing unless tutorialIsActive_ is set.
 */
#include "game/flow/TutorialGameplay.h"

#include "framework/general/SetTimer.h"
#include "game/stack/IngredientDropper.h"
#include "game/stack/TransformMover.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"

namespace {
/// Drops stay refused this long after the ingredient reaches the middle, so the prompt is seen first
/// (unit: real s).
constexpr float dropBlockAfterHalfway = 0.5f;
}  // namespace

TutorialGameplay::TutorialGameplay(Settings settings)
    : transformMover_(settings.transformMover),
      ingredientDropper_(settings.ingredientDropper),
      tapToDropDisplayObject_(settings.tapToDropDisplayObject) {}

bool TutorialGameplay::HasCompletedTutorial() {
    // A missing key reads as 0, so a new player has not completed it.
    return Engine::PlayerPrefs::GetInt(CompletedTutorialSaveKey, 0) > 0;
}

void TutorialGameplay::SetHasCompletedTutorial(bool completed) {
    Engine::PlayerPrefs::SetInt(CompletedTutorialSaveKey, completed ? 1 : 0);
}

void TutorialGameplay::ShowPrompt(bool show) {
    if (Engine::GameObject* prompt = tapToDropDisplayObject_.Get()) prompt->SetActive(show);
}

void TutorialGameplay::OnInitialise(GameplayController& gameplayController) {
    GameplayBehaviour::OnInitialise(gameplayController);
    ShowPrompt(false);
}

void TutorialGameplay::OnPreStartGameplay(bool fromRestart) {
    GameplayBehaviour::OnPreStartGameplay(fromRestart);
    ShowPrompt(false);
}

void TutorialGameplay::OnStartGameplay() {
    GameplayBehaviour::OnStartGameplay();
    if (!HasCompletedTutorial()) StartTutorial();
}

void TutorialGameplay::StartTutorial() {
    tutorialIsActive_ = true;
    const Engine::Ref<TutorialGameplay> self(this);
    if (TransformMover* mover = transformMover_.Get()) {
        mover->hitHalfwayPointAction.Add([self] {
            if (TutorialGameplay* s = self.Get()) s->OnHitHalfwayPoint();
        });
    }
    if (IngredientDropper* dropper = ingredientDropper_.Get()) {
        dropper->dropIngredientAction.Add([self] {
            if (TutorialGameplay* s = self.Get()) s->OnDropIngredient();
        });
    }
    StartDropTutorialStep();
}

void TutorialGameplay::StartDropTutorialStep() {
    if (TransformMover* mover = transformMover_.Get()) mover->EnableHalfWayMode(true);
    if (IngredientDropper* dropper = ingredientDropper_.Get()) dropper->SetBlockDrops(true);
}

void TutorialGameplay::OnHitHalfwayPoint() {
    // The subscription stays after the tutorial, so a later halfway call must not bring the prompt
    // back.
    if (!tutorialIsActive_) return;
    ShowPrompt(true);
    // Captures the dropper and not this component, so the block is lifted even if the tutorial
    // object goes first.
    const Engine::Ref<IngredientDropper> dropper = ingredientDropper_;
    Keld::General::SetTimer::StartTimer(dropBlockAfterHalfway, [dropper] {
        if (IngredientDropper* d = dropper.Get()) d->SetBlockDrops(false);
    });
}

void TutorialGameplay::OnDropIngredient() {
    // Later drops reach this callback too; the flag lets only the first one complete the tutorial.
    if (tutorialIsActive_) OnTutorialComplete();
}

void TutorialGameplay::OnTutorialComplete() {
    SetHasCompletedTutorial(true);
    ShowPrompt(false);
    if (TransformMover* mover = transformMover_.Get()) mover->EnableHalfWayMode(false);
    tutorialIsActive_ = false;
}
