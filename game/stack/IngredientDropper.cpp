/*
 * An announced ingredient arms the dropper, and one accepted press disarms it, hands the piece to
 * physics and then raises the drop events.
 */
#include "game/stack/IngredientDropper.h"

#include "game/stack/IngredientPhysical.h"
#include "platform/engine/Input.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/EventSystem.h"

void IngredientDropper::OnIngredientSpawned(IngredientPhysical& ingredient) {
    isMonitoringForDrop_ = true;
    currentIngredient_ = Engine::Ref<IngredientPhysical>(ingredient);
}

void IngredientDropper::DropIngredient() {
    if (!isMonitoringForDrop_) return;
    // Disarmed before any event is raised, so a listener that calls back in here returns at once,
    // and one that arms a new ingredient keeps it armed.
    isMonitoringForDrop_ = false;
    if (IngredientPhysical* ingredient = currentIngredient_.Get()) {
        if (Engine::Rigidbody* body = ingredient->Rigidbody()) body->SetIsKinematic(false);
    }
    dropEvent.Invoke();
    // Looked up again because a `dropEvent` listener may have destroyed the ingredient.
    if (IngredientPhysical* ingredient = currentIngredient_.Get()) ingredientDroppedEvent.Invoke(*ingredient);
    dropIngredientAction.Invoke();
}

void IngredientDropper::Update() {
    if (blockDrops_ || !isMonitoringForDrop_ || !Engine::Input::GetMouseButtonDown(0)) return;
    // The ended game's dropper is still armed when "Play again" shows: its tap must not drop too.
    if (Engine::EventSystem::IsPointerOverUi()) return;
    DropIngredient();
}
