#include "game/flow/ScoreHandler.h"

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
    scoreReadableUpdatedEvent.Invoke("0");
}

void ScoreHandler::OnIngredientSpawned(IngredientPhysical& ingredientPhysical) {
    const Engine::Ref<ScoreHandler> self(this);
    ingredientPhysical.landedOnStackEvent.Add([self](IngredientPhysical& landed) {
        if (ScoreHandler* s = self.Get()) s->OnIngredientLandedOnStack(landed);
    });
}

void ScoreHandler::OnIngredientLandedOnStack(IngredientPhysical&) {
    if (IsPlayingGame()) IncrementScore();
}

void ScoreHandler::IncrementScore() {
    ++score_;
    if (score_ > HighScore()) {
        Engine::PlayerPrefs::SetInt(HighScoreSaveDataKey, score_);
        OnHighscoreDetected();
    }
    scoreReadableUpdatedEvent.Invoke(std::to_string(score_));
    scoreUpdatedEvent.Invoke();
}

void ScoreHandler::OnHighscoreDetected() {
    highscoreReadableUpdatedEvent.Invoke(std::to_string(HighScore()));
}
