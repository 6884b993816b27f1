#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/Replay.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RuntimeModule.h"
#include "platform/engine/Scene.h"

class GameplayController;
class ScoreHandler;
class TransformMover;

/// Plays one game from a replay: taps to start the launch's first game, puts the shared random state and
/// the game clock where the recorded game had them as its first piece came, then taps at the recorded
/// game ticks. The player's own taps are kept out until the game has ended. With `restoreState` off it
/// plays only the taps (`--taps`), on whatever state the run has (its `--seed`).
class ReplayPlayer final : public Engine::RuntimeModule {
public:
    struct Settings {
        Replay replay;
        /// Set the recorded state at the first piece (a code); off: taps only.
        bool restoreState = true;
        /// Quit the engine once the game has ended (a headless check).
        bool quitAtEnd = false;
        /// Called with the score when the game has ended.
        std::function<void(std::int32_t)> onEnded;
    };

    ReplayPlayer() = default;
    ~ReplayPlayer() override;

    void Attach(Settings settings);
    /// Whether the game has ended, and on which score.
    bool Finished() const { return finished_; }
    std::int32_t FinalScore() const { return finalScore_; }
    /// Runs the game to its end at once, without drawing (the page's Skip). Between frames only.
    void SkipToEnd();
    /// Ticks that the replay needs at most, from launch: a bound for a run that must stop.
    long long TickBound() const;

    void BeforeUpdate() override;
    void AfterLateUpdate() override;

private:
    void OnSceneLoaded(const Engine::Scene& scene);
    void OnGameEnded();
    void QueueTapsForNextTick();

    Settings settings_;
    Engine::SubscriptionId sceneSubscription_ = 0;
    Engine::Ref<GameplayController> controller_;
    Engine::Ref<TransformMover> mover_;
    Engine::Ref<ScoreHandler> score_;
    bool sceneSeen_ = false;
    int startTick_ = -1;
    bool atFirstPiece_ = false;
    long long originTicks_ = 0;
    std::size_t nextTap_ = 0;
    int lastStartTap_ = -1000;
    bool finished_ = false;
    std::int32_t finalScore_ = 0;
};
