/*
 * Holds on to the latest stack list during a game and, when the game ends, releases every
 * ingredient in it and pushes the bodies near chosen list places. The list is shared with the
 * event's sender, not copied, and its references may be empty by the time they are used.
 */
#include "game/stack/StackToppler.h"

#include <stdexcept>

#include "game/stack/IngredientPhysical.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"

namespace {

constexpr float overlapRadius = 1.0f;
constexpr float explosionRadius = 2.0f;

float RandomSign() {
    return Engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
}

}  // namespace

StackToppler::StackToppler() : StackToppler(Settings{}) {}

StackToppler::StackToppler(Settings settings) : settings_(settings) {
    if (settings_.explosionFrequencyOnStack < 1)
        throw std::invalid_argument("explosionFrequencyOnStack must be at least 1");
}

void StackToppler::OnPreStartGameplay(bool fromRestart) {
    GameplayBehaviour::OnPreStartGameplay(fromRestart);
    // Replaced rather than cleared: the old list may still be shared with the sender, and clearing
    // would empty it there too.
    ingredientStack_ = std::make_shared<IngredientList>();
}

void StackToppler::OnStackUpdated(const std::shared_ptr<IngredientList>& ingredientStack) {
    // A null list is refused, so OnEndGameplay can dereference the member without a check.
    if (IsPlayingGame() && ingredientStack) ingredientStack_ = ingredientStack;
}

std::vector<std::int32_t> StackToppler::ExplosionCentres(std::int32_t count, std::int32_t frequency) {
    std::vector<std::int32_t> centres;
    // A count of 25 with frequency 10 gives 15 and 5; a count of 9 gives no centre. A frequency
    // below 1 would keep the loop from counting down, which the constructor rules out for the
    // settings.
    for (std::int32_t c = count - frequency; c >= 0; c -= frequency) centres.push_back(c);
    return centres;
}

void StackToppler::OnEndGameplay(bool gameplaySuccess) {
    GameplayBehaviour::OnEndGameplay(gameplaySuccess);
    const IngredientList& stack = *ingredientStack_;
    // The whole stack is released before the first explosion, because the loop below passes over
    // kinematic bodies.
    for (const Engine::Ref<IngredientPhysical>& ingredient : stack) {
        if (IngredientPhysical* i = ingredient.Get()) i->EnablePhysics(true);
    }
    const auto count = static_cast<std::int32_t>(stack.size());
    std::vector<Engine::Collider*> found;
    for (const std::int32_t c : ExplosionCentres(count, settings_.explosionFrequencyOnStack)) {
        const IngredientPhysical* centre = stack[static_cast<std::size_t>(c)].Get();
        if (!centre) continue;
        found.clear();
        Engine::Physics::OverlapSphere(centre->GetTransform().Position(), overlapRadius,
                                       Engine::Physics::DefaultRaycastLayers, found);
        for (Engine::Collider* collider : found) {
            Engine::Rigidbody* body = collider->AttachedRigidbody();
            if (!body || body->IsKinematic()) continue;
            // Four draws per body hit, in this order, from the shared generator.
            const float s1 = RandomSign();
            const float r1 = Engine::Random::Range(0.25f, 0.6f);
            const float s2 = RandomSign();
            const float r2 = Engine::Random::Range(0.25f, 0.6f);
            const Engine::Vector3 q = collider->GetGameObject().GetTransform().Position();
            // The force comes from one unit below the collider, shifted sideways on z and x. With
            // q = (0, 5, 0), r1 = 0.5, s1 = 1, r2 = 0.3 and s2 = -1, p is (0.3, 4, 0.5).
            const Engine::Vector3 p = Engine::Vector3{0, -1, 0} + ((q + Engine::Vector3{0, 0, 1} * r1 * s1) +
                                                                   Engine::Vector3{-1, 0, 0} * r2 * s2);
            body->AddExplosionForce(settings_.forceStrength, p, explosionRadius);
        }
    }
}
