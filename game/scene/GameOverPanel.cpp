/*
 * Score events only store their values; the end of a game sets a due time, and Update shows the
 * panel once it passes.
 */
#include "game/scene/GameOverPanel.h"

#include "game/flow/DailyBurger.h"
#include "platform/engine/Time.h"

void GameOverPanel::Awake() {
    Show(false);
}

void GameOverPanel::OnGamePrepared() {
    Show(false);
    // Cancels a showing still pending, so a restart within the delay can't raise the panel over
    // the new game.
    showAt_ = -1.0f;
    // best_ can rise mid-game; against this copy of 50, a score of 60 still wins after best_
    // becomes 60.
    bestAtStart_ = best_;
}

void GameOverPanel::OnGameEnded() {
    showAt_ = Engine::Time::UnscaledTime() + settings_.showDelay;
}

void GameOverPanel::OnScore(std::int32_t score) {
    score_ = score;
}

void GameOverPanel::OnBestScore(std::int32_t best) {
    best_ = best;
}

void GameOverPanel::Update() {
    if (showAt_ < 0 || Engine::Time::UnscaledTime() < showAt_) return;
    showAt_ = -1.0f;
    Show(true);
}

void GameOverPanel::Show(bool show) {
    if (Engine::GameObject* panel = settings_.panel.Get()) panel->SetActive(show);
    // The best is the free game's: a daily burger's records are on its own lines (DailyPanel).
    const bool daily = DailyBurger::Chosen().has_value();
    if (Engine::GameObject* banner = settings_.newBestBanner.Get())
        banner->SetActive(show && !daily && BeatBest());
}
