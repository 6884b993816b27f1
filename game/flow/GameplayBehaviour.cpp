/*
 * Gives gameplay components a read-only view of their controller's state through the handle stored
 * by OnInitialise. The phase, pause, time and outcome queries go through RequireController, which
 * throws when that handle is null, while HasPlayedSinceBoot reads process-wide state.
 */
#include "game/flow/GameplayBehaviour.h"

#include <stdexcept>

#include "game/flow/GameplayController.h"

// Copies only the base part, so the request lists and the handle start out empty and a clone
// cannot drive the original's controller.
GameplayBehaviour::GameplayBehaviour(const GameplayBehaviour& other) : Engine::Behaviour(other) {}

void GameplayBehaviour::OnInitialise(GameplayController& gameplayController) {
    gameplayController_ = Engine::Ref<GameplayController>(gameplayController);
}

const GameplayController& GameplayBehaviour::RequireController() const {
    const GameplayController* controller = gameplayController_.Get();
    if (!controller) throw std::logic_error("GameplayBehaviour has no GameplayController");
    return *controller;
}

float GameplayBehaviour::CurrentGameplayTime() const {
    return RequireController().CurrentGameplayTime();
}
bool GameplayBehaviour::IsPaused() const {
    return RequireController().IsPaused();
}
bool GameplayBehaviour::PlayerGameplaySuccess() const {
    return RequireController().GameplaySuccess();
}
bool GameplayBehaviour::HasPlayedSinceBoot() {
    return GameplayController::HasPlayedSinceBoot();
}

// Reads the handle directly instead of through RequireController, so it can be asked before
// OnInitialise.
bool GameplayBehaviour::IsGameplayModeActive() const {
    const GameplayController* controller = gameplayController_.Get();
    return controller && controller->IsGameplayModeActive();
}

bool GameplayBehaviour::IsInPreStart() const {
    return RequireController().IsInPreStart();
}
bool GameplayBehaviour::IsPlayingGame() const {
    return RequireController().IsPlayingGame();
}
bool GameplayBehaviour::IsInEndGame() const {
    return RequireController().IsInEndGame();
}
