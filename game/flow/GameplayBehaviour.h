#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/Ref.h"

class GameplayController;

/// Base of every gameplay component: a behaviour on the GameplayController's object or below it.
///
/// Traffic runs both ways. Down: the controller calls the phase hooks (`On...`) whenever the game changes
/// phase. Up: the component raises one of its eight `...Action` lists to ask the controller for a
/// transition; the controller subscribed to all of them when its object woke, and handles a request at
/// once, inside the raise. A hook that raises a request therefore re-enters the controller before the
/// controller's walk over the other components goes on. The controller checks no phase: a component
/// that must not cause a transition twice guards itself.
///
/// Life: created empty with its scene; when the controller's object wakes and this component's object is
/// active, it is subscribed to and `OnInitialise` runs, once. A component the controller did not find
/// (inactive then, outside the controller's tree, or added later) is never driven and its requests reach
/// nobody. Main thread only.
class GameplayBehaviour : public Engine::Behaviour {
public:
    GameplayBehaviour() = default;
    /// A copy is not driven by any controller: its lists are empty and it has no controller.
    GameplayBehaviour(const GameplayBehaviour& other);

    /// Ask the controller to enter gameplay mode anew.
    Engine::CallbackList<> RequestStartGameplayAction;
    /// Ask the controller to go back to pre-start as a restart.
    Engine::CallbackList<> RequestRestartGameplayAction;
    /// Report that the pre-start is over: the game may start.
    Engine::CallbackList<> HandledPreStartGameplayAction;
    /// Ask the controller to end the game with the outcome `gameplaySuccess`.
    Engine::CallbackList<bool> RequestEndGameplayAction;
    /// Report that the end of the game has been dealt with.
    Engine::CallbackList<> HandledEndGameplayAction;
    /// Ask the controller to pause (`true`) or resume (`false`).
    Engine::CallbackList<bool> RequestPauseAction;
    /// Ask the controller to leave gameplay mode.
    Engine::CallbackList<> RequestExitGameplayAction;
    /// Hand the controller a new current gameplay time (unit: s).
    Engine::CallbackList<float> SetGameplayTimeAction;

    /// Called once when the controller wakes. Overrides call this base first: it stores the controller.
    virtual void OnInitialise(GameplayController& gameplayController);
    virtual void OnEnterGameplayMode() {}
    virtual void OnPreStartGameplay(bool /*fromRestart*/) {}
    virtual void OnStartGameplay() {}
    virtual void OnEndGameplay(bool /*gameplaySuccess*/) {}
    /// `gameplaySuccess` is the outcome stored by the last end request.
    virtual void OnEndGameplayHandled(bool /*gameplaySuccess*/) {}
    virtual void OnPauseGameplay(bool /*pause*/) {}
    virtual void OnExitGameplay() {}

    /// The controller's current gameplay time (unit: s). Throws std::logic_error without a controller.
    float CurrentGameplayTime() const;
    /// The controller's pause flag. Throws std::logic_error without a controller.
    bool IsPaused() const;
    /// Outcome of the last ended game. Throws std::logic_error without a controller.
    bool PlayerGameplaySuccess() const;
    /// Whether a game has started in this process; needs no controller.
    static bool HasPlayedSinceBoot();

protected:
    /// The driving controller; null before `OnInitialise` and once the controller is gone.
    GameplayController* GetGameplayController() const { return gameplayController_.Get(); }

    /// The controller's flag; false without a controller or when it has been destroyed.
    bool IsGameplayModeActive() const;
    /// The controller's flags. Each throws std::logic_error without a controller.
    bool IsInPreStart() const;
    bool IsPlayingGame() const;
    bool IsInEndGame() const;

private:
    const GameplayController& RequireController() const;

    // Written only by the base OnInitialise.
    Engine::Ref<GameplayController> gameplayController_;
};
