#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/flow/GameplayBehaviour.h"
#include "game/stack/IngredientList.h"

/// At the end of a game returns the whole stack to the simulation and blows it over with explosion
/// forces centred every `explosionFrequencyOnStack` places down from the top.
class StackToppler final : public GameplayBehaviour {
public:
    struct Settings {
        /// Strength of each explosion force (unit: N).
        float forceStrength = 0.0f;
        /// List places between two explosion centres, and of the first from the top; at least 1.
        std::int32_t explosionFrequencyOnStack = 10;
    };

    /// Throws std::invalid_argument when `explosionFrequencyOnStack` is below 1.
    StackToppler();
    explicit StackToppler(Settings settings);

    /// Listener of the spawner's stack event; the list is kept while a game is played.
    void OnStackUpdated(const std::shared_ptr<IngredientList>& ingredientStack);

    /// The list indices of the explosion centres of a stack of `count`: count - f, count - 2f, ... >= 0.
    static std::vector<std::int32_t> ExplosionCentres(std::int32_t count, std::int32_t frequency);

    void OnPreStartGameplay(bool fromRestart) override;
    void OnEndGameplay(bool gameplaySuccess) override;

private:
    std::shared_ptr<IngredientList> ingredientStack_ = std::make_shared<IngredientList>();
    Settings settings_;
};
