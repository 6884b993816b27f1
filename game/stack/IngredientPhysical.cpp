#include "game/stack/IngredientPhysical.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/MeshRenderer.h"

IngredientPhysical::IngredientObjectLinker::IngredientObjectLinker(::IngredientType ingredientType,
                                                                   Engine::GameObject& ingredientObject)
    : ingredientType_(ingredientType), ingredientObject_(ingredientObject) {}

IngredientPhysical::IngredientPhysical(Settings settings)
    : ingredientObjectLinkers_(std::move(settings.ingredientObjectLinkers)),
      animationComponent_(settings.animationComponent),
      rigidbody_(settings.rigidbody),
      fallDetectionLayers_(settings.fallDetectionLayers) {}

// A copy is a fresh ingredient that shares the template's settings; the callback lists start empty by
// themselves, the per-ingredient state is set back here.
IngredientPhysical::IngredientPhysical(const IngredientPhysical& other)
    : Engine::Behaviour(other),
      ingredientObjectLinkers_(other.ingredientObjectLinkers_),
      animationComponent_(other.animationComponent_),
      rigidbody_(other.rigidbody_),
      fallDetectionLayers_(other.fallDetectionLayers_) {}

void IngredientPhysical::RemapReferences(const Engine::CloneMap& map) {
    for (IngredientObjectLinker& linker : ingredientObjectLinkers_) map.Remap(linker.ingredientObject_);
    map.Remap(animationComponent_);
    map.Remap(rigidbody_);
}

void IngredientPhysical::EnableIngredient(::IngredientType ingredientType) {
    for (IngredientObjectLinker& linker : ingredientObjectLinkers_) {
        Engine::GameObject* visual = linker.IngredientObject();
        if (!visual) continue;
        const bool match = linker.ingredientType_ == ingredientType;
        visual->SetActive(match);
        if (match) {
            if (const auto* renderer = visual->GetComponentInChildren<Engine::MeshRenderer>()) {
                currentVerticalSize_ = renderer->Bounds().Size().y;
            }
        }
    }
    currentIngredientType_ = ingredientType;
    if (Engine::Animation* animation = animationComponent_.Get()) animation->Play();
}

void IngredientPhysical::DisableIngredient() {
    for (IngredientObjectLinker& linker : ingredientObjectLinkers_) {
        if (Engine::GameObject* visual = linker.IngredientObject()) visual->SetActive(false);
    }
}

void IngredientPhysical::EnablePhysics(bool enable) {
    if (Engine::Rigidbody* body = rigidbody_.Get()) body->SetIsKinematic(!enable);
}

Engine::Rigidbody* IngredientPhysical::Rigidbody() const {
    return rigidbody_.Get();
}

bool IngredientPhysical::IsFallDetectionLayer(int layer) const {
    const int bit = ((layer % 32) + 32) % 32;
    return (fallDetectionLayers_ >> bit) & 1u;
}

void IngredientPhysical::OnCollisionEnter(const Engine::Collision& collision) {
    if (IsFallDetectionLayer(collision.gameObject->Layer())) detectedFallAction.Invoke(*this);
    if (hasRecordedImpact_) return;
    // A landing counts only once the piece is in the simulation. A carried piece that something touches
    // keeps its one landing: if it is still touching when it is released, the engine reports that
    // contact again after the next step, and that is the landing.
    const Engine::Rigidbody* body = rigidbody_.Get();
    if (body && body->IsKinematic()) return;
    hasRecordedImpact_ = true;
    heightOnImpact_ = GetTransform().Position().y;
    landedOnStackEvent.Invoke(*this);
}

void IngredientPhysical::OnTriggerEnter(Engine::Collider& other) {
    const Engine::Rigidbody* body = rigidbody_.Get();
    if (body && body->IsKinematic()) return;
    if (IsFallDetectionLayer(other.GetGameObject().Layer())) detectedFallAction.Invoke(*this);
}
