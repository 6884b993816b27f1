/*
 * Watches the pieces as they join the stack and turns a fall near the top into a request to end
 * the game as a failure. Each stack update subscribes to the newest piece, keeps hold of the
 * shared list and may move the detector. A reported fall is looked up in that list, so the piece's
 * place at that moment decides whether it counts.
 */
#include "game/stack/FallDetectionController.h"

#include <stdexcept>

#include "game/stack/IngredientPhysical.h"

FallDetectionController::FallDetectionController() : FallDetectionController(Settings{}) {}

FallDetectionController::FallDetectionController(Settings settings)
    : fallDetectionTransform_(settings.fallDetectionTransform),
      validIngredientsFromTop_(settings.validIngredientsFromTop),
      positionDetectorFromTop_(settings.positionDetectorFromTop) {
    // At 0, the index computed from the list's size would be one past its end.
    if (positionDetectorFromTop_ < 1)
        throw std::invalid_argument("positionDetectorFromTop must be at least 1");
}

void FallDetectionController::OnInitialise(GameplayController& gameplayController) {
    GameplayBehaviour::OnInitialise(gameplayController);
    if (Engine::Transform* detector = fallDetectionTransform_.Get()) defaultPosition_ = detector->Position();
}

void FallDetectionController::OnPreStartGameplay(bool fromRestart) {
    GameplayBehaviour::OnPreStartGameplay(fromRestart);
    if (Engine::Transform* detector = fallDetectionTransform_.Get()) detector->SetPosition(defaultPosition_);
}

void FallDetectionController::OnIngredientStackUpdated(
    const std::shared_ptr<IngredientList>& stackedIngredients) {
    if (!stackedIngredients) return;
    if (!stackedIngredients->empty()) {
        if (IngredientPhysical* newest = stackedIngredients->back().Get()) {
            const Engine::Ref<FallDetectionController> self(this);
            newest->detectedFallAction.Add([self](IngredientPhysical& fallen) {
                if (FallDetectionController* s = self.Get()) s->OnFallDetected(fallen);
            });
        }
    }
    // This is the spawner's own list object, so its later additions and its clearing show here
    // too.
    currentStack_ = stackedIngredients;
    // Signed arithmetic lets a short stack give a negative index: with the default 7, six pieces
    // give -1 and leave the detector where it is, while ten give index 3.
    const auto d = static_cast<std::int64_t>(stackedIngredients->size()) - positionDetectorFromTop_;
    if (d < 0) return;
    const IngredientPhysical* below = (*stackedIngredients)[static_cast<std::size_t>(d)].Get();
    Engine::Transform* detector = fallDetectionTransform_.Get();
    if (below && detector) detector->SetPosition({0.0f, below->HeightOnImpact(), 0.0f});
}

void FallDetectionController::OnFallDetected(IngredientPhysical& ingredient) {
    if (!IsPlayingGame()) return;
    const auto n = static_cast<std::int64_t>(currentStack_->size());
    // With ten pieces and the default 5, indices 9 to 6 count; lower pieces may touch the detector
    // without ending the game.
    for (std::int64_t i = n - 1; i >= 0 && i > n - validIngredientsFromTop_; --i) {
        if ((*currentStack_)[static_cast<std::size_t>(i)].Get() == &ingredient) {
            RequestEndGameplayAction.Invoke(false);
            return;
        }
    }
}
