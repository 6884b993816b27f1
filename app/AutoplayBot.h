#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/CallbackList.h"
#include "platform/engine/RandomGenerator.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RuntimeModule.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Vector2.h"

class GameplayController;
class IngredientDropper;
class IngredientSpawner;
class TransformMover;
namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

/// Plays the game: taps to start, taps to drop when it judges the carried piece to be over the top of
/// the stack (aiming with a random error, so that games end), and uses the restart control once it
/// shows. It acts after each frame's updates; its taps arrive in the next frame, as a player's would.
/// Its own random stream keeps the game's shared one untouched, so a seeded run is reproducible, and
/// draws the same on the desktop and in the browser.
class AutoplayBot final : public Engine::RuntimeModule {
public:
    /// Presses the primary pointer at a screen point (unit: px, origin bottom left) in the next frame
    /// and releases it in the one after.
    using TapAction = std::function<void(Engine::Vector2)>;

    struct Settings {
        /// Spread of the aiming error, one standard deviation (unit: world units).
        float aimError = 0.25f;
        /// Seed of the bot's own generator.
        std::uint32_t seed = 1;
        /// Plays the ad network's part too (the network must serve scripted): reports it ready, ends
        /// its loads and closes its interstitials at set frames, so a run does not depend on when the
        /// network's thread happens to answer.
        bool driveAdNetwork = false;
        /// Share of the driven network's loads that fill, 0..1.
        double fillRate = 1.0;
        std::string failureMessage = "No fill";
    };

    AutoplayBot() = default;
    ~AutoplayBot() override;

    /// Starts playing through `tap`.
    void Attach(TapAction tap, Settings settings);

    void AfterLateUpdate() override;

private:
    void OnSceneLoaded(const Engine::Scene& scene);
    void Tap(Engine::Vector2 screenPoint);
    void TapCentreOf(const Engine::GameObject& control);
    void PlayDrop();
    void DriveAdNetwork();
    const Engine::GameObject* ShownCompleteButton();
    float TopOfStackX() const;

    TapAction tap_;
    Settings settings_;
    Engine::RandomGenerator generator_;
    Engine::SubscriptionId sceneSubscription_ = 0;

    Engine::Ref<GameplayController> controller_;
    Engine::Ref<TransformMover> mover_;
    Engine::Ref<IngredientDropper> dropper_;
    Engine::Ref<IngredientSpawner> spawner_;
    Engine::Ref<Engine::GameObject> restartControl_;

    // The placeholder advert is a root object added at the end of the active scene's roots when it
    // shows; the bot looks only at roots added since its last look, never the whole scene each frame.
    Engine::Scene watchedScene_;
    Engine::Ref<Engine::GameObject> lastRootSeen_;
    Engine::Ref<Engine::GameObject> placeholder_;
    std::vector<Engine::GameObject*> roots_;

    int framesSinceTap_ = 1000;
    Engine::Ref<Engine::Transform> aimedAt_;  // the piece the current aim belongs to
    float aim_ = 0.0f;
    float lastX_ = 0.0f;
    int stillFrames_ = 0;
    int heldFrames_ = 0;  // frames the game's clock has stood still
    bool readyReported_ = false;
};
