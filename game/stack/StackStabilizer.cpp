#include "game/stack/StackStabilizer.h"

#include <stdexcept>

#include "game/stack/IngredientPhysical.h"

StackStabilizer::StackStabilizer(std::int32_t stabilizeBuffer) : stabilizeBuffer_(stabilizeBuffer) {
    if (stabilizeBuffer_ < 1) throw std::invalid_argument("stabilizeBuffer must be at least 1");
}

void StackStabilizer::OnStackUpdated(const std::shared_ptr<IngredientList>& ingredients) {
    if (!IsPlayingGame() || !ingredients) return;
    // Ingredients frozen at an earlier update are frozen again, which changes nothing; walking from the
    // top keeps the newly frozen one first.
    for (auto i = static_cast<std::int64_t>(ingredients->size()) - stabilizeBuffer_; i >= 0; --i) {
        if (IngredientPhysical* ingredient = (*ingredients)[static_cast<std::size_t>(i)].Get()) {
            ingredient->EnablePhysics(false);
        }
    }
}
