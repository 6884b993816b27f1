#include "game/scene/DailyPanel.h"

#include <algorithm>

#include "game/scene/DailyShareText.h"
#include "game/stack/IngredientPhysical.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/CloneMap.h"

void DailyPanel::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(settings_.lines);
    map.Remap(settings_.dayText);
    map.Remap(settings_.standingText);
    map.Remap(settings_.shareLabel);
    map.Remap(settings_.bestText);
}

void DailyPanel::Awake() {
    ShowLines(false);
}

void DailyPanel::OnGamePrepared() {
    pieces_.clear();
    shareText_.clear();
    ShowLines(false);
}

void DailyPanel::OnIngredientSpawned(IngredientPhysical& ingredient) {
    pieces_.emplace_back(ingredient);
}

std::vector<IngredientType> DailyPanel::Burger(std::int32_t score) const {
    // Each piece is spawned once the one before has landed, so the pieces that scored are the first
    // `score` spawned; the one that fell, if any, comes after them.
    std::vector<IngredientType> kinds;
    const std::size_t count = std::min(pieces_.size(), static_cast<std::size_t>(std::max(score, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        if (const IngredientPhysical* piece = pieces_[i].Get())
            kinds.push_back(piece->CurrentIngredientType());
    }
    return kinds;
}

void DailyPanel::OnDailyGameFinished(const DailyBurger::Finished& finished) {
    const DailyProgress::Standing& standing = finished.outcome.standing;
    const std::vector<IngredientType> kinds = Burger(finished.score);
    DailyShareText::Details details;
    details.gameName = settings_.gameName;
    details.date = finished.date;
    details.score = finished.score;
    details.practice = finished.outcome.practice && standing.result.has_value();
    details.result = standing.result.value_or(0);
    details.streak = standing.streak;
    details.kinds = kinds;
    shareText_ = DailyShareText::Compose(details);

    if (Engine::Text* day = settings_.dayText.Get()) {
        day->SetText("Daily burger " + finished.date.ToString() +
                     (finished.outcome.practice ? ", practice" : ""));
    }
    if (Engine::Text* text = settings_.standingText.Get()) {
        std::string line = standing.result ? "Day's result " + std::to_string(*standing.result) : "No result";
        text->SetText(line + ", streak " + std::to_string(standing.streak));
    }
    if (Engine::Text* best = settings_.bestText.Get()) best->SetText(std::to_string(standing.best));
    if (Engine::Text* label = settings_.shareLabel.Get()) label->SetText(ShareLabel);
    ShowLines(true);
}

void DailyPanel::OnShare() {
    if (shareText_.empty()) return;
    Engine::Clipboard::SetText(shareText_);
    if (Engine::Text* label = settings_.shareLabel.Get()) label->SetText(CopiedLabel);
}

void DailyPanel::ShowLines(bool show) {
    if (Engine::GameObject* lines = settings_.lines.Get()) lines->SetActive(show);
}
