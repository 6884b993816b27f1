#pragma once

#include <iosfwd>
#include <optional>

#include "platform/engine/CallbackList.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RuntimeModule.h"
#include "platform/engine/Scene.h"

class GameplayController;
class ScoreHandler;
class DailyBurger;

/// Counts finished games: after each one it prints "game <n> score <score> best <best>" (a daily burger:
/// "game <n> score <score> daily <date> [practice] result <result> best <best> streak <days>") and, once
/// the wanted number of games has finished, quits the engine at the end of that frame. It only listens.
///
/// A line that cannot be written (the reader has gone, the disk is full, the output is closed) ends the
/// run the same way, after one error naming the reason: the games would go on unseen.
class GameReporter final : public Engine::RuntimeModule {
public:
    GameReporter() = default;
    ~GameReporter() override;

    /// Starts listening; `games` empty: never quits. `out` must outlive the engine.
    void Attach(std::ostream& out, std::optional<long> games);

    /// Games finished so far.
    long FinishedGames() const { return finished_; }
    /// True once a line could not be written.
    bool Failed() const { return failed_; }

    void AfterLateUpdate() override;

private:
    void OnSceneLoaded(const Engine::Scene& scene);
    void OnGameEnded();

    std::ostream* out_ = nullptr;
    std::optional<long> games_;
    long finished_ = 0;
    bool quitPending_ = false;
    bool failed_ = false;
    Engine::SubscriptionId sceneSubscription_ = 0;
    Engine::Ref<GameplayController> controller_;
    Engine::Ref<ScoreHandler> score_;
    Engine::Ref<DailyBurger> daily_;
};
