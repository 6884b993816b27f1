#include "game/flow/RestartGameHandler.h"

#include "framework/general/SetTimer.h"
#include "platform/engine/SceneManager.h"

void RestartGameHandler::OnInitialise(GameplayController& gameplayController) {
    GameplayBehaviour::OnInitialise(gameplayController);
    ShowRestartObject(false);
}

void RestartGameHandler::OnPreStartGameplay(bool fromRestart) {
    GameplayBehaviour::OnPreStartGameplay(fromRestart);
    ShowRestartObject(false);
}

void RestartGameHandler::OnEndGameplay(bool gameplaySuccess) {
    GameplayBehaviour::OnEndGameplay(gameplaySuccess);
    const Engine::Ref<RestartGameHandler> self(this);
    Keld::General::SetTimer::StartTimer(ShowRestartDelay, [self] {
        if (RestartGameHandler* handler = self.Get()) handler->ShowRestartObject(true);
    });
}

void RestartGameHandler::OnRequestRestart() {
    if (!IsInEndGame()) return;
    Engine::SceneManager::LoadScene(RestartSceneIndex, Engine::LoadSceneMode::Single);
}

void RestartGameHandler::ShowRestartObject(bool show) {
    if (Engine::GameObject* o = requestRestartObject.Get()) o->SetActive(show);
}
