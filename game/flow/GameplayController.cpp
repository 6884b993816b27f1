/*
 * Runs the game's phases. Components raise requests, the handlers added in Subscribe call the
 * matching transition, and a typical transition sets its flags, calls the hook on the components,
 * then raises the notifications. Awake has to collect and subscribe the components before Start
 * enters gameplay mode. Because a hook may raise a request, transitions can nest, and the flags
 * may have moved on by the time the outer one reaches its notifications.
 */
#include "game/flow/GameplayController.h"

#include "game/flow/GameplayBehaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessStateReset.h"

static const Engine::ProcessStateReset resetForTests{&GameplayController::ResetForTests};

template <class Hook>
void GameplayController::Broadcast(Hook&& hook) {
    // A hook can start another walk over this same list, so nothing may add or remove entries
    // while hooks run.
    for (const Engine::Ref<GameplayBehaviour>& ref : gameplayBehaviours_) {
        // Resolved just before the call, so a component that went away during an earlier hook is
        // skipped.
        if (GameplayBehaviour* behaviour = ref.Get()) hook(*behaviour);
    }
}

void GameplayController::Awake() {
    std::vector<GameplayBehaviour*> found;
    GetGameObject().GetComponentsInChildren(found, false);
    gameplayBehaviours_.reserve(found.size());
    // The list is complete before the first OnInitialise, so a transition requested from there
    // reaches later components too, even though they are not initialised yet.
    for (GameplayBehaviour* behaviour : found) gameplayBehaviours_.emplace_back(behaviour);
    // One at a time: when a component's OnInitialise runs, those before it are initialised, those after not.
    for (GameplayBehaviour* behaviour : found) {
        // Subscribing first means a request raised inside OnInitialise is already heard.
        Subscribe(*behaviour);
        behaviour->OnInitialise(*this);
    }
}

void GameplayController::Subscribe(GameplayBehaviour& behaviour) {
    // The handlers hold a handle, not `this`: a component may outlive the controller (it can be destroyed
    // on its own), and a request then reaches nobody.
    const Engine::Ref<GameplayController> self(this);
    behaviour.RequestStartGameplayAction.Add([self] {
        if (GameplayController* c = self.Get()) c->StartControllerBehaviour();
    });
    behaviour.RequestRestartGameplayAction.Add([self] {
        if (GameplayController* c = self.Get()) c->ResetGameplay();
    });
    behaviour.HandledPreStartGameplayAction.Add([self] {
        if (GameplayController* c = self.Get()) c->StartGameplay();
    });
    behaviour.RequestEndGameplayAction.Add([self](bool gameplaySuccess) {
        if (GameplayController* c = self.Get()) c->EndGameplay(gameplaySuccess);
    });
    behaviour.HandledEndGameplayAction.Add([self] {
        if (GameplayController* c = self.Get()) c->EndGameplayHandled();
    });
    behaviour.RequestPauseAction.Add([self](bool pause) {
        if (GameplayController* c = self.Get()) c->Pause(pause);
    });
    behaviour.RequestExitGameplayAction.Add([self] {
        if (GameplayController* c = self.Get()) c->ExitGameplay();
    });
    behaviour.SetGameplayTimeAction.Add([self](float gameplayTime) {
        if (GameplayController* c = self.Get()) c->SetGameplayTime(gameplayTime);
    });
}

void GameplayController::Start() {
    StartControllerBehaviour();
}

void GameplayController::StartControllerBehaviour() {
    isGameplayModeActive_ = true;
    isPaused_ = false;
    Broadcast([](GameplayBehaviour& b) { b.OnEnterGameplayMode(); });
    EnteredGameplayModeAction.Invoke();
    // If a component reports the pre-start as handled from within its hook, StartGameplay runs to
    // its end inside this call, and controllerStartedEvent comes after gameplayStartedEvent.
    PreStart(false);
    controllerStartedEvent.Invoke();
}

void GameplayController::PreStart(bool fromRestart) {
    // Stays true until StartGameplay or ExitGameplay clears it.
    isInPreStart_ = true;
    isInEndGame_ = false;
    Broadcast([fromRestart](GameplayBehaviour& b) { b.OnPreStartGameplay(fromRestart); });
    StartedPreGameplayAction.Invoke();
    gameplayPreStartEvent.Invoke();
}

void GameplayController::ResetGameplay() {
    // Cleared before PreStart, so the pre-start hooks do not see the old game as still being
    // played.
    isPlayingGame_ = false;
    PreStart(true);
}

void GameplayController::StartGameplay() {
    hasPlayedSinceBoot_ = true;
    isInPreStart_ = false;
    isPlayingGame_ = true;
    Broadcast([](GameplayBehaviour& b) { b.OnStartGameplay(); });
    StartedGameplayAction.Invoke();
    gameplayStartedEvent.Invoke();
}

// Runs the pre-start hooks as a restart, then starts the game without waiting for a component to
// report the pre-start as handled.
void GameplayController::ForceInstantRestart() {
    isPlayingGame_ = false;
    PreStart(true);
    StartGameplay();
}

void GameplayController::EndGameplay(bool gameplaySuccess) {
    // Stored before the broadcast because PlayerGameplaySuccess and the later OnEndGameplayHandled
    // hooks read it.
    gameplaySuccess_ = gameplaySuccess;
    isPlayingGame_ = false;
    isInEndGame_ = true;
    // The hooks and the branch below use this request's own outcome, even when a nested end
    // request overwrites the stored one.
    Broadcast([gameplaySuccess](GameplayBehaviour& b) { b.OnEndGameplay(gameplaySuccess); });
    if (gameplaySuccess) {
        gameplayCompleteSuccessEvent.Invoke();
        GameplayCompleteAction.Invoke();
    } else {
        gameplayCompleteFailedEvent.Invoke();
    }
    EndedGameAction.Invoke();
    gameplayEndEvent.Invoke();
}

// Changes no flag: isInEndGame_ stays true until PreStart or ExitGameplay clears it.
void GameplayController::EndGameplayHandled() {
    // Read per component: a nested end request raised from an earlier hook changes it for the rest.
    Broadcast([this](GameplayBehaviour& b) { b.OnEndGameplayHandled(gameplaySuccess_); });
    HandledEndGameAction.Invoke();
}

void GameplayController::Pause(bool pause) {
    // Pausing twice broadcasts once. As the flag changes before the hooks run, a hook that repeats
    // the same request stops here instead of recursing.
    if (pause == isPaused_) return;
    isPaused_ = pause;
    Broadcast([pause](GameplayBehaviour& b) { b.OnPauseGameplay(pause); });
}

void GameplayController::ExitGameplay() {
    // The phase flags are all cleared first, so the exit hooks start out with no phase active.
    isGameplayModeActive_ = false;
    isInPreStart_ = false;
    isPlayingGame_ = false;
    isInEndGame_ = false;
    Broadcast([](GameplayBehaviour& b) { b.OnExitGameplay(); });
    ExitedGameAction.Invoke();
    gameplayExitEvent.Invoke();
}

void GameplayController::SetGameplayTime(float gameplayTime) {
    // Only stores the value; no hook or event tells the components about it.
    currentGameplayTime_ = gameplayTime;
}
