#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/InspectorEvent.h"
#include "platform/engine/Ref.h"

class IngredientPhysical;

/// The player's one control: the first press of the primary pointer after an ingredient has been
/// announced releases it into the physics simulation. The press counts wherever it lands on the screen
/// except on a UI element that takes clicks: a press taken by a button (the sound switch, "Play again")
/// is the button's alone. Not a gameplay component: it does not know the phase of the game.
class IngredientDropper final : public Engine::Behaviour {
public:
    using NoArgsEvent = Engine::InspectorEvent<>;
    using IngredientEvent = Engine::InspectorEvent<IngredientPhysical&>;

    /// Raised after every drop, after `dropEvent`.
    Engine::CallbackList<> dropIngredientAction;
    /// Raised on every drop, before `dropIngredientAction` (scene wiring).
    NoArgsEvent dropEvent;
    /// Raised with `dropEvent`, just after it, with the ingredient the drop was for (when it still
    /// exists). A press after the spawner let the ingredient fall at the end marker still counts as its
    /// drop, while the mover already carries the next one: this names which piece the press was for.
    IngredientEvent ingredientDroppedEvent;

    /// Arms the dropper for `ingredient`; an armed ingredient that was never dropped is replaced.
    void OnIngredientSpawned(IngredientPhysical& ingredient);
    /// Releases the armed ingredient, if any; does not look at `BlockDrops`.
    void DropIngredient();

    /// While true, presses do not drop.
    bool BlockDrops() const { return blockDrops_; }
    void SetBlockDrops(bool blockDrops) { blockDrops_ = blockDrops; }
    /// An announced ingredient waits to be dropped.
    bool IsMonitoringForDrop() const { return isMonitoringForDrop_; }

protected:
    void Update() override;

private:
    bool isMonitoringForDrop_ = false;
    Engine::Ref<IngredientPhysical> currentIngredient_;
    bool blockDrops_ = false;
};
