#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "game/flow/GameplayBehaviour.h"
#include "game/flow/GameplayController.h"
#include "game/stack/IngredientPhysical.h"
#include "platform/engine/BuildList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/support/HeadlessEngine.h"

namespace GameplayTest {

/// Settings of a box collider of `size` (unit: world units), the rest as a new collider has them.
inline Engine::BoxCollider::Settings BoxOf(Engine::Vector3 size, bool isTrigger = false) {
    Engine::BoxCollider::Settings s;
    s.size = size;
    s.isTrigger = isTrigger;
    return s;
}

/// Settings of an ingredient with no kind visuals, moved by `body`.
inline IngredientPhysical::Settings IngredientOn(Engine::Rigidbody& body,
                                                 std::uint32_t fallDetectionLayers = 0) {
    IngredientPhysical::Settings s;
    s.rigidbody = Engine::Ref<Engine::Rigidbody>(body);
    s.fallDetectionLayers = fallDetectionLayers;
    return s;
}

/// A gameplay component that lets a test ask for the transitions the game's own components ask for.
class Driver final : public GameplayBehaviour {
public:
    void StartGame() { HandledPreStartGameplayAction.Invoke(); }
    void EndGame(bool success) { RequestEndGameplayAction.Invoke(success); }
    void Restart() { RequestRestartGameplayAction.Invoke(); }
};

/// A one-scene headless engine whose scene has a controller object "Gameplay" with a `Driver` on it;
/// `build` adds the objects under test (gameplay components on or below `gameplay`). The first `Step`
/// loads the scene and runs its first frame, which enters gameplay mode and runs the first pre-start.
class Scene {
public:
    using Build = std::function<void(Engine::GameObject& gameplay)>;

    explicit Scene(Build build, TestSupport::HeadlessEngine::Options options = {})
        : engine_(MakeBuildList(std::move(build), driver_, controller_), options) {}

    void Step(int frames = 1) { engine_.Step(frames); }
    void StepSeconds(float seconds) { engine_.StepSeconds(seconds); }
    Driver& GetDriver() const { return *driver_.Get(); }
    GameplayController& Controller() const { return *controller_.Get(); }
    TestSupport::HeadlessEngine& Engine() { return engine_; }

private:
    static Engine::BuildList MakeBuildList(Build build, Engine::Ref<Driver>& driver,
                                           Engine::Ref<GameplayController>& controller) {
        Engine::BuildList list;
        list.Add("Test", [build = std::move(build), &driver, &controller](Engine::Scene&) {
            Engine::GameObject& gameplay = Engine::GameObject::Create("Gameplay");
            controller = Engine::Ref<GameplayController>(gameplay.AddComponent<GameplayController>());
            driver = Engine::Ref<Driver>(gameplay.AddComponent<Driver>());
            build(gameplay);
        });
        return list;
    }

    Engine::Ref<Driver> driver_;
    Engine::Ref<GameplayController> controller_;
    TestSupport::HeadlessEngine engine_;
};

}  // namespace GameplayTest
