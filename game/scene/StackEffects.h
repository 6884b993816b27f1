#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/scene/MotionPreference.h"
#include "game/stack/IngredientType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"

namespace Engine {
class Camera;
class GameObject;
class MeshRenderer;
class Text;
}  // namespace Engine
class GameSounds;
class IngredientPhysical;

/// What the stack does for the eye, none of it touching play: a contact shadow under each landed piece,
/// a puff of crumbs in the piece's colour at each landing, a flash and a brighter chime for a landing
/// centred on the piece below, a short camera shake when the stack topples, and a sky whose colours
/// drift as the camera climbs. Its operations are wired to the spawner's and the controller's inspector
/// events in the scene. Each kind's crumbs and shadow come from its row of `IngredientKinds`. Uses no
/// shared random generator, so a seeded game plays the same with it.
class StackEffects final : public Engine::Behaviour {
public:
    struct Settings {
        Engine::Ref<Engine::Camera> camera;
        /// The scene's own ingredient: the bottom bun every stack stands on.
        Engine::Ref<IngredientPhysical> base;
        Engine::Ref<GameSounds> sounds;
        /// "Perfect!", shown for a moment over a centred landing.
        Engine::Ref<Engine::Text> perfectText;
        /// A landing this close to the middle of the piece below, across, is perfect (unit: world units).
        float perfectMargin = 0.08f;
        /// The sky at the bottom of the stack and where the camera is `skyHeight` higher.
        Engine::Color lowSky = Engine::Color::FromBytes(92, 164, 196);
        Engine::Color highSky = Engine::Color::FromBytes(56, 64, 138);
        /// Camera climb over which the sky drifts from low to high (unit: world units).
        float skyHeight = 14.0f;
        /// `Reduced`: no shake and no drifting sky.
        MotionPreference motion = MotionPreference::Full;
        /// The crumbs, each a child of this object, and the perfect landing's ring: made by
        /// `CreateEffectObjects`, hidden until used.
        Engine::Ref<Engine::GameObject> crumbs;
        Engine::Ref<Engine::GameObject> flash;
    };

    /// Creates the crumbs and the ring in the scene being built and fills in their references (a
    /// scene's objects are made by its builder, not while it wakes).
    static void CreateEffectObjects(Settings& settings);

    explicit StackEffects(Settings settings);
    StackEffects(const StackEffects&) = default;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    /// A piece was announced: its landing will be watched.
    void OnIngredientSpawned(IngredientPhysical& ingredient);
    /// A game is being prepared: the stack is the bottom bun again.
    void OnGamePrepared();
    /// The game started: landings count from now.
    void OnGameStarted();
    /// The game ended: the stack topples.
    void OnGameEnded();

    /// How many landings so far counted as perfect in this scene.
    int PerfectLandings() const { return perfectLandings_; }
    /// The camera's offset from its eased place while it shakes (unit: world units).
    const Engine::Vector3& ShakeOffset() const { return shakeOffset_; }
    /// True while crumbs are in the air.
    bool CrumbsFlying() const;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    struct Crumb {
        Engine::Ref<Engine::GameObject> object;
        Engine::Vector3 velocity;
        float age = -1.0f;  // below 0: idle
    };

    void OnLanded(IngredientPhysical& ingredient);
    void ShowContactShadow(IngredientPhysical& ingredient);
    void Puff(const Engine::Vector3& at, float radius, const Engine::Color& color);
    float Random();

    Settings settings_;
    std::vector<Crumb> crumbs_;
    Engine::Ref<IngredientPhysical> below_;
    Engine::Ref<Engine::GameObject> flash_;
    Engine::Ref<Engine::MeshRenderer> flashRenderer_;
    float flashAge_ = -1.0f;
    float flashRadius_ = 1.0f;
    float shakeAge_ = -1.0f;
    Engine::Vector3 shakeOffset_;
    Engine::Color sky_;
    float skyBaseY_ = 0.0f;
    std::uint32_t seed_ = 0x2545F491u;
    int perfectLandings_ = 0;
    bool playing_ = false;
};
