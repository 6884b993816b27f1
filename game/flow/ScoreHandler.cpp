#include "game/flow/ScoreHandler.h"

#include "game/flow/DailyBurger.h"
#include "game/stack/IngredientPhysical.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/StartupInitializer.h"

// A best score only rises, also when two copies of the game share one data directory.
static const Engine::StartupInitializer keepHighScore{
    [] { Engine::PlayerPrefs::KeepMaximum(ScoreHandler::HighScoreSaveDataKey); }};

std::int32_t ScoreHandler::HighScore() {
    return Engine::PlayerPrefs::GetInt(HighScoreSaveDataKey, 0);
}

void ScoreHandler::OnInitialise(GameplayController& gameplayController) {
    GameplayBehaviour::OnInitialise(gameplayController);
    OnHighscoreDetected();
}

void ScoreHandler::OnPreStartGameplay(bool fromRestart) {
    GameplayBehaviour::OnPreStartGameplay(fromRestart);
    score_ = 0;
    raisedBest_ = false;
    scoreReadableUpdatedEvent.Invoke("0");
    scoreValueUpdatedEvent.Invoke(0);
}

void ScoreHandler::OnEndGameplay(bool gameplaySuccess) {
    GameplayBehaviour::OnEndGameplay(gameplaySuccess);
    // Storage writes a change a few seconds later; a player who closes the game (or the browser tab)
    // right after a record would lose it.
    if (raisedBest_) Engine::PlayerPrefs::Save();
}

void ScoreHandler::OnIngredientSpawned(IngredientPhysical& ingredientPhysical) {
    const Engine::Ref<ScoreHandler> self(this);
    ingredientPhysical.landedOnStackEvent.Add([self](IngredientPhysical& landed) {
        if (ScoreHandler* s = self.Get()) s->OnIngredientLandedOnStack(landed);
    });
}

void ScoreHandler::OnIngredientLandedOnStack(IngredientPhysical&) {
    // A landing outside play, such as one after the end of a game, gives no point.
    if (IsPlayingGame()) IncrementScore();
}

void ScoreHandler::IncrementScore() {
    ++score_;
    // The best score is the free game's: a daily burger keeps its own records (DailyProgress).
    if (!DailyBurger::Chosen() && score_ > HighScore()) {
        Engine::PlayerPrefs::SetInt(HighScoreSaveDataKey, score_);
        raisedBest_ = true;
        OnHighscoreDetected();
    }
    scoreReadableUpdatedEvent.Invoke(std::to_string(score_));
    scoreValueUpdatedEvent.Invoke(score_);
    scoreUpdatedEvent.Invoke();
}

void ScoreHandler::OnHighscoreDetected() {
    const std::int32_t best = HighScore();
    highscoreReadableUpdatedEvent.Invoke(std::to_string(best));
    highscoreValueUpdatedEvent.Invoke(best);
}
