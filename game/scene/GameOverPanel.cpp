/*
 * Keeps the score texts as numbers and shows the panel from Update once the delay after a game's
 * end has passed on the unscaled clock.
 */
#include "game/scene/GameOverPanel.h"

#include <charconv>

#include "platform/engine/CloneMap.h"
#include "platform/engine/Time.h"

namespace {

// Gives 0 for empty, non-numeric or overflowing text; "12a" gives 12.
int Parse(const std::string& text) {
    int value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() ? value : 0;
}

}  // namespace

void GameOverPanel::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(settings_.panel);
    map.Remap(settings_.newBestBanner);
}

void GameOverPanel::Awake() {
    Show(false);
}

void GameOverPanel::OnGamePrepared() {
    Show(false);
    showAt_ = -1.0f;
    // Kept apart because best_ rises during play: from a best of 7, a score of 8 makes best_ 8
    // too, and only the kept 7 shows that it was beaten.
    bestAtStart_ = best_;
}

void GameOverPanel::OnGameEnded() {
    showAt_ = Engine::Time::UnscaledTime() + settings_.showDelay;
}

void GameOverPanel::OnScoreText(const std::string& score) {
    score_ = Parse(score);
}

void GameOverPanel::OnBestScoreText(const std::string& best) {
    best_ = Parse(best);
}

void GameOverPanel::Update() {
    if (showAt_ < 0 || Engine::Time::UnscaledTime() < showAt_) return;
    showAt_ = -1.0f;
    Show(true);
}

void GameOverPanel::Show(bool show) {
    if (Engine::GameObject* panel = settings_.panel.Get()) panel->SetActive(show);
    if (Engine::GameObject* banner = settings_.newBestBanner.Get()) banner->SetActive(show && BeatBest());
}
