#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/InspectorEvent.h"
#include "platform/engine/Ref.h"

class GameplayBehaviour;

/// Owns the phases of play: finds the gameplay components on its object and below it when it wakes,
/// enters gameplay mode on its first frame, and moves through pre-start, playing and end-game as the
/// components ask, calling their hooks in discovery order and announcing each phase through callback
/// lists (outside code) and inspector events (scene wiring).
///
/// The controller validates nothing: every request runs its transition as written, whatever the current
/// phase, changing only the flags that transition writes. Transitions are synchronous and nest when a
/// hook raises a request. Main thread only.
///
/// Transitions, each in exactly this order:
/// - T1 enter (`StartControllerBehaviour`, first frame, `RequestStartGameplayAction`): mode on, pause off;
///   `OnEnterGameplayMode`; `EnteredGameplayModeAction`; T2(false); `controllerStartedEvent`.
/// - T2 pre-start: `IsInPreStart` on, `IsInEndGame` off; `OnPreStartGameplay`; `StartedPreGameplayAction`;
///   `gameplayPreStartEvent`.
/// - T3 restart (`ResetGameplay`, `RequestRestartGameplayAction`): `IsPlayingGame` off; T2(true).
/// - T4 start (`HandledPreStartGameplayAction`): `HasPlayedSinceBoot` on; pre-start off, playing on;
///   `OnStartGameplay`; `StartedGameplayAction`; `gameplayStartedEvent`.
/// - T5 instant restart (`ForceInstantRestart`): `IsPlayingGame` off; T2(true); T4.
/// - T6 end (`RequestEndGameplayAction`): store outcome, playing off, end-game on; `OnEndGameplay`;
///   success: `gameplayCompleteSuccessEvent` then `GameplayCompleteAction`, failure:
///   `gameplayCompleteFailedEvent`; `EndedGameAction`; `gameplayEndEvent`.
/// - T7 end handled (`HandledEndGameplayAction`): `OnEndGameplayHandled(stored outcome)`;
/// `HandledEndGameAction`.
/// - T8 pause (`RequestPauseAction`): nothing when the value equals `IsPaused`; else store it and
///   `OnPauseGameplay`.
/// - T9 exit (`RequestExitGameplayAction`): mode, pre-start, playing and end-game off; `OnExitGameplay`;
///   `ExitedGameAction`; `gameplayExitEvent`.
/// - T10 time (`SetGameplayTimeAction`): store `CurrentGameplayTime`.
class GameplayController : public Engine::Behaviour {
public:
    /// Inspector event without an argument, wired by the scene.
    using VoidEvent = Engine::InspectorEvent<>;

    GameplayController() = default;

    /// Enter gameplay mode and run the first pre-start (T1).
    void StartControllerBehaviour();
    /// Back to pre-start as a restart (T3).
    void ResetGameplay();
    /// Restart and start at once, skipping the wait in pre-start (T5).
    void ForceInstantRestart();

    bool IsGameplayModeActive() const { return isGameplayModeActive_; }
    bool IsInPreStart() const { return isInPreStart_; }
    bool IsPlayingGame() const { return isPlayingGame_; }
    /// Outcome of the last ended game; false until a game has ended.
    bool GameplaySuccess() const { return gameplaySuccess_; }
    bool IsInEndGame() const { return isInEndGame_; }
    bool IsPaused() const { return isPaused_; }
    /// Last value received through a component's `SetGameplayTimeAction` (unit: s); 0 until then.
    float CurrentGameplayTime() const { return currentGameplayTime_; }
    /// Set when the first game of the process starts; never cleared, survives scene reloads.
    static bool HasPlayedSinceBoot() { return hasPlayedSinceBoot_; }
    /// As if a game had been played since launch, so the next one starts by itself: a replay of a game
    /// that started so.
    static void MarkPlayedSinceBoot() { hasPlayedSinceBoot_ = true; }
    /// Test-only: not played yet, as at launch (see Engine::ProcessStateReset).
    static void ResetForTests() { hasPlayedSinceBoot_ = false; }

    /// The components found on wake, in discovery order (engine tree order, active objects only).
    std::size_t GameplayBehaviourCount() const { return gameplayBehaviours_.size(); }

    /// Raised when gameplay mode is entered.
    Engine::CallbackList<> EnteredGameplayModeAction;
    /// Raised at every pre-start.
    Engine::CallbackList<> StartedPreGameplayAction;
    /// Raised when a game starts.
    Engine::CallbackList<> StartedGameplayAction;
    /// Raised when a game ends, whatever the outcome.
    Engine::CallbackList<> EndedGameAction;
    /// Raised when a game ends with success only.
    Engine::CallbackList<> GameplayCompleteAction;
    /// Raised when a component reports the end as handled.
    Engine::CallbackList<> HandledEndGameAction;
    /// Raised when gameplay mode is left.
    Engine::CallbackList<> ExitedGameAction;

    // Scene settings: listeners wired by the scene builder.
    /// After gameplay mode has been entered and the first pre-start has run.
    VoidEvent controllerStartedEvent;
    /// At every pre-start.
    VoidEvent gameplayPreStartEvent;
    /// When a game starts.
    VoidEvent gameplayStartedEvent;
    /// When gameplay mode is left.
    VoidEvent gameplayExitEvent;
    /// Last, when a game ends.
    VoidEvent gameplayEndEvent;
    /// When a game ends with success.
    VoidEvent gameplayCompleteSuccessEvent;
    /// When a game ends in failure.
    VoidEvent gameplayCompleteFailedEvent;

protected:
    /// Discovery: collects the components, subscribes to their requests and initialises them in order.
    void Awake() override;
    /// T1, unconditionally.
    void Start() override;

private:
    void PreStart(bool fromRestart);           // T2
    void StartGameplay();                      // T4
    void EndGameplay(bool gameplaySuccess);    // T6
    void EndGameplayHandled();                 // T7
    void Pause(bool pause);                    // T8
    void ExitGameplay();                       // T9
    void SetGameplayTime(float gameplayTime);  // T10
    void Subscribe(GameplayBehaviour& behaviour);

    /// Calls `hook` on every component still alive, first to last. The list is fixed after wake, so
    /// nested transitions cannot disturb the walk.
    template <class Hook>
    void Broadcast(Hook&& hook);

    // Refs: a component destroyed during play is skipped rather than called through a dangling pointer.
    std::vector<Engine::Ref<GameplayBehaviour>> gameplayBehaviours_;
    bool isGameplayModeActive_ = false;
    bool isInPreStart_ = false;
    bool isPlayingGame_ = false;
    bool gameplaySuccess_ = false;
    bool isInEndGame_ = false;
    bool isPaused_ = false;
    float currentGameplayTime_ = 0.0f;

    static inline bool hasPlayedSinceBoot_ = false;
};
