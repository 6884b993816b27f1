/*
 * Collects the spawned pieces and the score during a game, then copies each scored piece's kind
 * and position into a snapshot when it ends. The snapshot holds plain values, so pieces that move
 * or vanish later do not change it. Preparing the next game drops pieces and snapshot.
 */
#include "game/scene/FinishedBurger.h"

#include <algorithm>

#include "game/flow/DailyBurger.h"
#include "game/stack/IngredientPhysical.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"

void FinishedBurger::OnGamePrepared() {
    pieces_.clear();
    score_ = 0;
    last_.reset();
    savePictureLabelEvent.Invoke(SavePictureLabel);
}

void FinishedBurger::OnIngredientSpawned(IngredientPhysical& ingredient) {
    pieces_.emplace_back(ingredient);
}

std::vector<IngredientType> FinishedBurger::Kinds(std::int32_t score) const {
    std::vector<IngredientType> kinds;
    // Clamping at zero before the cast keeps a negative score from becoming a huge count. With 6
    // pieces spawned and a score of 5, the sixth is left out.
    const std::size_t count = std::min(pieces_.size(), static_cast<std::size_t>(std::max(score, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        if (const IngredientPhysical* piece = pieces_[i].Get())
            kinds.push_back(piece->CurrentIngredientType());
    }
    return kinds;
}

void FinishedBurger::OnGameEnded() {
    Snapshot snapshot;
    snapshot.score = score_;
    const std::optional<DailyDate> daily = DailyBurger::Chosen();
    snapshot.daily = daily.has_value();
    snapshot.date = daily.value_or(DailyDate::Today());
    const std::size_t count = std::min(pieces_.size(), static_cast<std::size_t>(std::max(score_, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        const IngredientPhysical* piece = pieces_[i].Get();
        // A destroyed piece is skipped, so the snapshot can hold fewer pieces than the score.
        if (!piece) continue;
        const Engine::Vector3 at = piece->GetTransform().Position();
        snapshot.pieces.push_back({piece->CurrentIngredientType(), at.x, at.y - plateTop_});
    }
    last_ = std::move(snapshot);
    // Stored before the event, so a listener that calls `Last()` gets this burger.
    burgerFinishedEvent.Invoke(*last_);
}

void FinishedBurger::OnSavePicture() {
    if (last_) savePictureEvent.Invoke();
}

void FinishedBurger::OnPictureSaved() {
    savePictureLabelEvent.Invoke(SavedLabel);
}
