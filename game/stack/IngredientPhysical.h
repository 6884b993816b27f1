#pragma once

#include <cstdint>
#include <vector>

#include "game/stack/IngredientType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/Ref.h"

namespace Engine {
class Animation;
class GameObject;
class Rigidbody;
}  // namespace Engine

/// One piece of the burger: a rigid body, its colliders and one child visual per kind. It shows the
/// visual of its kind and measures its height from that visual's renderer, and it reports its first
/// contact once released (the landing, once) and every touch of a fall-detection object (a fall, any
/// number of times).
/// It holds no game rules and receives no phase hooks.
///
/// A copy made by `Instantiate` keeps the settings (linkers, animation, rigid body, mask; pointed at the
/// copies inside the copied tree) and starts fresh: no subscribers, not landed, sizes 0, kind `Bun`.
class IngredientPhysical final : public Engine::Behaviour {
public:
    /// Pairs a kind with the child object that carries its mesh and renderer.
    class IngredientObjectLinker {
    public:
        IngredientObjectLinker(::IngredientType ingredientType, Engine::GameObject& ingredientObject);

        ::IngredientType IngredientType() const { return ingredientType_; }
        /// The kind visual; null once it has been destroyed.
        Engine::GameObject* IngredientObject() const { return ingredientObject_.Get(); }

    private:
        friend class IngredientPhysical;
        ::IngredientType ingredientType_;
        Engine::Ref<Engine::GameObject> ingredientObject_;
    };

    /// Scene settings.
    struct Settings {
        std::vector<IngredientObjectLinker> ingredientObjectLinkers;
        /// Its default clip plays each time a kind is enabled; may be empty.
        Engine::Ref<Engine::Animation> animationComponent;
        Engine::Ref<Engine::Rigidbody> rigidbody;
        /// Bit n set: an object on layer n is a fall-detection object.
        std::uint32_t fallDetectionLayers = 0;
    };

    IngredientPhysical() = default;
    explicit IngredientPhysical(Settings settings);
    IngredientPhysical(const IngredientPhysical& other);

    /// Raised once in the ingredient's life, at its first contact of any kind after it was released into
    /// the simulation (a contact while kinematic does not count), with the ingredient.
    Engine::CallbackList<IngredientPhysical&> landedOnStackEvent;
    /// Raised at every contact with, and every trigger entry (while not kinematic) into, an object on a
    /// fall-detection layer, with the ingredient.
    Engine::CallbackList<IngredientPhysical&> detectedFallAction;

    /// Shows the visual of `ingredientType` only, measures it, records the kind and plays the animation.
    void EnableIngredient(::IngredientType ingredientType);
    /// Hides every kind visual; the kind and the size stay as they are.
    void DisableIngredient();
    /// true: the physics simulation moves the ingredient; false: frozen, only code moves it.
    void EnablePhysics(bool enable);

    /// Height of the current kind's visual (unit: world units).
    float CurrentVerticalSize() const { return currentVerticalSize_; }
    /// World y of the ingredient's position at its first contact (unit: world units); 0 before it.
    float HeightOnImpact() const { return heightOnImpact_; }
    ::IngredientType CurrentIngredientType() const { return currentIngredientType_; }
    /// The ingredient's rigid body; null when none is set or it is gone.
    Engine::Rigidbody* Rigidbody() const;
    /// True from the landing on.
    bool HasRecordedImpact() const { return hasRecordedImpact_; }

    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    bool IsFallDetectionLayer(int layer) const;

    std::vector<IngredientObjectLinker> ingredientObjectLinkers_;
    Engine::Ref<Engine::Animation> animationComponent_;
    Engine::Ref<Engine::Rigidbody> rigidbody_;
    float currentVerticalSize_ = 0.0f;
    bool hasRecordedImpact_ = false;
    float heightOnImpact_ = 0.0f;
    ::IngredientType currentIngredientType_ = ::IngredientType::Bun;
    std::uint32_t fallDetectionLayers_ = 0;
};
