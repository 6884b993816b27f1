#pragma once

#include <vector>

#include "game/flow/GameplayBehaviour.h"
#include "platform/engine/InspectorEvent.h"
#include "platform/engine/Ref.h"

class IngredientPhysical;

/// Follows the height of the stack in the current game and broadcasts it, which in the game scene lifts
/// the mover's markers above the stack.
///
/// The height is measured, not added up: at each announcement it is how far the real top of the stack
/// (the highest collider point of the pieces of this game that have landed, or the base's top before
/// any) stands above the base's top, plus the collider height of the piece just announced, which is on
/// its way to lie on that top. The kinds are drawn at heights that differ from their shared collider's,
/// and a stack settles a little under each piece, so a sum of drawn heights would let the carried piece
/// drift away from the top, or down into it, as the burger grows; the measure keeps the clearance of the
/// first pieces however tall it gets.
class StackHeightBroadcaster final : public GameplayBehaviour {
public:
    using FloatEvent = Engine::InspectorEvent<float>;

    /// Scene settings.
    struct Settings {
        /// The bottom of the stack; heights count from its top (from world height 0 when there is none).
        Engine::Ref<IngredientPhysical> stackBase;
    };

    StackHeightBroadcaster() = default;
    explicit StackHeightBroadcaster(Settings settings);

    /// Carries the new height (unit: world units).
    FloatEvent stackHeightChangeEvent;

    /// Listener of the spawner's ingredient announcement.
    void OnStackIncreased(IngredientPhysical& lastStacked);
    /// The height last broadcast in this game (unit: world units).
    float CurrentStackHeight() const { return currentStackHeight_; }

    void OnPreStartGameplay(bool fromRestart) override;
    void OnStartGameplay() override;

private:
    float currentStackHeight_ = 0.0f;
    Engine::Ref<IngredientPhysical> stackBase_;
    /// The pieces announced in this game, oldest first.
    std::vector<Engine::Ref<IngredientPhysical>> announced_;
};
