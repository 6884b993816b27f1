#include "game/scene/ImpactReporter.h"

#include <cmath>

#include "game/scene/GameSounds.h"
#include "game/stack/IngredientPhysical.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collision.h"

void ImpactReporter::OnCollisionEnter(const Engine::Collision& collision) {
    GameSounds* sounds = sounds_.Get();
    const IngredientPhysical* piece = GetGameObject().GetComponent<IngredientPhysical>();
    if (!sounds || !piece) return;
    // Two pieces striking each other: the one with the lower id speaks for both.
    const ImpactReporter* other = collision.gameObject->GetComponent<ImpactReporter>();
    if (other && other->IsActiveAndEnabled() &&
        collision.gameObject->GetInstanceId() < GetGameObject().GetInstanceId()) {
        return;
    }
    // Only the speed along the normal strikes; the rest slides.
    const Engine::Vector3& v = collision.relativeVelocity;
    const Engine::Vector3& n = collision.normal;
    const float speed = std::abs(v.x * n.x + v.y * n.y + v.z * n.z);
    sounds->OnImpact(piece->CurrentIngredientType(), speed);
}
