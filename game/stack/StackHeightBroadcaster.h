#pragma once

#include "game/flow/GameplayBehaviour.h"
#include "platform/engine/InspectorEvent.h"

class IngredientPhysical;

/// Adds up the heights of the ingredients announced in the current game and broadcasts the sum, which
/// in the game scene lifts the mover's markers above the stack.
class StackHeightBroadcaster final : public GameplayBehaviour {
public:
    using FloatEvent = Engine::InspectorEvent<float>;

    /// Carries the new sum (unit: world units).
    FloatEvent stackHeightChangeEvent;

    /// Listener of the spawner's ingredient announcement.
    void OnStackIncreased(IngredientPhysical& lastStacked);
    /// The sum so far (unit: world units).
    float CurrentStackHeight() const { return currentStackHeight_; }

    void OnPreStartGameplay(bool fromRestart) override;
    void OnStartGameplay() override;

private:
    float currentStackHeight_ = 0.0f;
};
