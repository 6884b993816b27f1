#pragma once

#include <cstdint>
#include <memory>

#include "game/flow/GameplayBehaviour.h"
#include "game/stack/IngredientList.h"

/// Freezes the lower stack while a game is played: after each spawn every ingredient at list index
/// count - `stabilizeBuffer` or below is taken out of the simulation, so a tall stack cannot sway or
/// collapse from below; only the top `stabilizeBuffer` - 1 places stay loose.
class StackStabilizer final : public GameplayBehaviour {
public:
    /// Throws std::invalid_argument when `stabilizeBuffer` is below 1.
    explicit StackStabilizer(std::int32_t stabilizeBuffer = 10);

    /// Listener of the spawner's stack event.
    void OnStackUpdated(const std::shared_ptr<IngredientList>& ingredients);

private:
    std::int32_t stabilizeBuffer_;
};
