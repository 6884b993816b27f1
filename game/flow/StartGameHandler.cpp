/*
 * Decides at wake how the pre-start will end. When no game has been played in the process, Update
 * waits for a tap; otherwise OnPreStartGameplay starts a timer. Both ways invoke
 * HandledPreStartGameplayAction, on which the controller starts the game and calls OnStartGameplay
 * back.
 */
#include "game/flow/StartGameHandler.h"

#include "framework/general/SetTimer.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventSystem.h"

void StartGameHandler::OnInitialise(GameplayController& gameplayController) {
    GameplayBehaviour::OnInitialise(gameplayController);
    EnableTapToStartMode(!HasPlayedSinceBoot());
}

void StartGameHandler::EnableTapToStartMode(bool enable) {
    inTapToStartMode_ = enable;
    for (const Engine::Ref<Engine::GameObject>& object : tapToStartObjects) {
        if (Engine::GameObject* o = object.Get()) o->SetActive(enable);
    }
}

void StartGameHandler::OnPreStartGameplay(bool fromRestart) {
    GameplayBehaviour::OnPreStartGameplay(fromRestart);
    // In this mode Update raises the start; a timer as well would begin the game without a tap.
    if (inTapToStartMode_) return;
    // The timer lives in the scene and this handler may go before it; hold a handle, not `this`.
    const Engine::Ref<StartGameHandler> self(this);
    Keld::General::SetTimer::StartTimer(AutoStartDelay, [self] {
        if (StartGameHandler* handler = self.Get()) handler->HandledPreStartGameplayAction.Invoke();
    });
    // The mode is already off here, so this call only hides the objects again.
    EnableTapToStartMode(false);
}

void StartGameHandler::OnStartGameplay() {
    GameplayBehaviour::OnStartGameplay();
    const Engine::Ref<StartGameHandler> self(this);
    Keld::General::SetTimer::StartTimer(TapToStartOffDelay, [self] {
        if (StartGameHandler* handler = self.Get()) handler->EnableTapToStartMode(false);
    });
}

void StartGameHandler::Update() {
    if (!inTapToStartMode_) return;
    if (!Engine::Input::GetMouseButtonDown(0)) return;
    if (Engine::EventSystem::IsPointerOverUi()) return;
    if (!(Engine::Time::CurrentTime() > EarliestTapTime)) return;
    HandledPreStartGameplayAction.Invoke();
}
