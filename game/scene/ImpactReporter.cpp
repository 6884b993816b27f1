#include "game/scene/ImpactReporter.h"

#include <cmath>

#include "game/scene/GameSounds.h"
#include "game/stack/IngredientPhysical.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/render/Camera.h"

void ImpactReporter::OnCollisionEnter(const Engine::Collision& collision) {
    GameSounds* sounds = sounds_.Get();
    if (!sounds || !sounds->HearsImpacts()) return;
    const IngredientPhysical* piece = GetGameObject().GetComponent<IngredientPhysical>();
    if (!piece) return;
    // Two pieces striking each other: the one with the lower id speaks for both.
    const ImpactReporter* other = collision.gameObject->GetComponent<ImpactReporter>();
    if (other && other->IsActiveAndEnabled() &&
        collision.gameObject->GetInstanceId() < GetGameObject().GetInstanceId()) {
        return;
    }
    // The knocks go with what the player sees fall: a piece flung out of sight that lands on the ground
    // far below makes none.
    if (const Engine::Camera* camera = Engine::Camera::Main()) {
        const Engine::Vector2 screen = Engine::Input::ScreenSize();
        const Engine::Vector3 at = camera->WorldToScreenPoint(collision.point, screen.x, screen.y);
        if (!(at.x >= 0.0f && at.x <= screen.x && at.y >= 0.0f && at.y <= screen.y)) return;
    }
    // Only the speed along the normal strikes; the rest slides.
    const Engine::Vector3& v = collision.relativeVelocity;
    const Engine::Vector3& n = collision.normal;
    const float speed = std::abs(v.x * n.x + v.y * n.y + v.z * n.z);
    sounds->OnImpact(piece->CurrentIngredientType(), speed);
}
