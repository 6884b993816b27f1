/*
 * Hides the restart control at wake and at each pre-start, shows it from a timer started at the
 * end of a game, and answers its use by replacing the whole scene, so the next game runs on new
 * objects that are initialised afresh.
 */
#include "game/flow/RestartGameHandler.h"

#include "framework/general/SetTimer.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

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
    // The timer can outlast this handler, so the callback keeps a Ref and does nothing once the
    // handler is gone.
    const Engine::Ref<RestartGameHandler> self(this);
    Keld::General::SetTimer::StartTimer(ShowRestartDelay, [self] {
        if (RestartGameHandler* handler = self.Get()) handler->ShowRestartObject(true);
    });
}

void RestartGameHandler::OnRequestRestart() {
    if (!IsInEndGame()) return;
    // Two uses of the control in one frame (a click and a key, say) would queue two loads and build the
    // scene twice.
    const int frame = Engine::Time::FrameCount();
    if (frame == restartRequestedFrame_) return;
    restartRequestedFrame_ = frame;
    Engine::SceneManager::LoadScene(RestartSceneIndex, Engine::LoadSceneMode::Single);
}

void RestartGameHandler::ShowRestartObject(bool show) {
    if (Engine::GameObject* o = requestRestartObject.Get()) o->SetActive(show);
}
