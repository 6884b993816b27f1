/*
 * Follows a run of games from scene load to quit: each loaded scene is searched for its
 * controller, score and daily objects, and a listener on the controller's ended-game list prints
 * one line a game. That listener never quits the engine itself; it only raises a flag, which the
 * module reads after the frame's late updates. The finished count and the failure flag live here,
 * not in the scene, so they carry over when a new scene replaces the objects.
 */
#include "app/GameReporter.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

#include "app/SceneObjects.h"
#include "game/flow/DailyBurger.h"
#include "game/flow/GameplayController.h"
#include "game/flow/ScoreHandler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"

GameReporter::~GameReporter() {
    // An id of 0 means Attach never ran. The registered callback captures `this`, so it must be
    // gone before the object is.
    if (sceneSubscription_ != 0) Engine::SceneManager::SceneLoaded().Remove(sceneSubscription_);
}

void GameReporter::Attach(std::ostream& out, std::optional<long> games) {
    out_ = &out;
    games_ = games;
    sceneSubscription_ = Engine::SceneManager::SceneLoaded().Add(
        [this](Engine::Scene scene, Engine::LoadSceneMode) { OnSceneLoaded(scene); });
}

void GameReporter::OnSceneLoaded(const Engine::Scene& scene) {
    GameplayController* controller = FindInScene<GameplayController>(scene);
    controller_ = Engine::Ref<GameplayController>(controller);
    score_ = Engine::Ref<ScoreHandler>(FindInScene<ScoreHandler>(scene));
    daily_ = Engine::Ref<DailyBurger>(FindInScene<DailyBurger>(scene));
    // The game itself never subscribes to the controller's lists, so listening here changes no order.
    if (controller) controller->EndedGameAction.Add([this] { OnGameEnded(); });
}

void GameReporter::OnGameEnded() {
    ++finished_;
    const ScoreHandler* score = score_.Get();
    // After a failed write games are still counted, but nothing more is printed and the error is
    // logged once.
    if (failed_) return;
    // Cleared so that a stale code from some earlier call is not reported as the reason for this
    // line's failure.
    errno = 0;
    *out_ << "game " << finished_ << " score " << (score ? score->Score() : 0);
    const DailyBurger* daily = daily_.Get();
    if (daily && daily->GameDate() && daily->LastFinished()) {
        const DailyBurger::Finished& f = *daily->LastFinished();
        const DailyProgress::Standing& s = f.outcome.standing;
        *out_ << " daily " << f.date.ToString() << (f.outcome.practice ? " practice" : "") << " result "
              << (s.result ? std::to_string(*s.result) : "none") << " best " << s.best << " streak "
              << s.streak << std::endl;
    } else {
        *out_ << " best " << ScoreHandler::HighScore() << std::endl;
    }
    // Both branches end in std::endl, which flushes, so a write that fails shows in the stream's
    // state here and not a game later.
    if (!*out_) {
        const int error = errno;
        failed_ = true;
        quitPending_ = true;
        Engine::Log::Error("Cannot write the game lines to standard output" +
                           (error ? ": " + std::string(std::strerror(error)) : std::string()) +
                           "; the run stops");
        return;
    }
    if (games_ && finished_ >= *games_) quitPending_ = true;
}

void GameReporter::AfterLateUpdate() {
    if (quitPending_) Engine::Runtime::Current().Quit();
}
