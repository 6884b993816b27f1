// The physics layer's cost: a frame with a tall frozen (kinematic) column under ten loose bodies, and
// the layer against Bullet driven directly with the same bodies.
//
//   build/release/bench/PhysicsBench --benchmark_min_time=0.5
//
// Both sides use the same shapes, masses and step (0.02 s, one sub-step). The loose bodies are kept
// awake on both sides, as the top of a burger in play is. "RawBullet" lets Bullet put still kinematic
// bodies to sleep by itself; "RawBulletNaive" keeps them awake, as a straightforward port would.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace {

constexpr float Step = 0.02f;
constexpr float SliceHeight = 0.3f;
constexpr int LooseCount = 10;
constexpr int SettleSteps = 200;

std::unique_ptr<Engine::Runtime> MakeRuntime() {
    Engine::Log::SetEchoToStandardError(false);
    Engine::BuildList list;
    list.Add("Bench", [](Engine::Scene&) {});
    Engine::RuntimeSettings settings;
    settings.buildList = std::move(list);
    settings.dataDirectory = std::filesystem::temp_directory_path() / "tall-order-bench";
    Engine::HeadlessSettings headless;
    headless.frameTime = Step;  // one physics step per frame
    auto runtime = std::make_unique<Engine::Runtime>(std::move(settings),
                                                     std::make_unique<Engine::HeadlessBackend>(headless));
    runtime->RunFrame();
    runtime->RunFrame();
    return runtime;
}

// Where slice i of the column sits, and loose body j on top of `frozen` slices.
float SliceY(int i) {
    return SliceHeight * (static_cast<float>(i) + 0.5f);
}
float LooseX(int j) {
    return 0.02f * static_cast<float>(j % 3);
}

// ---- The layer ----

struct LayerScene {
    std::unique_ptr<Engine::Runtime> runtime = MakeRuntime();
    std::vector<Engine::Rigidbody*> loose;

    explicit LayerScene(int frozen, int dynamic = LooseCount, bool column = true) {
        Engine::BoxCollider::Settings slice;
        slice.size = {1, SliceHeight, 1};
        if (!column) {
            Engine::BoxCollider::Settings floor;
            floor.size = {40, 1, 40};
            Engine::GameObject& ground = Engine::GameObject::Create("floor");
            ground.GetTransform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<Engine::BoxCollider>(floor);
        }
        for (int i = 0; i < frozen; ++i) {
            Engine::GameObject& o = Engine::GameObject::Create("frozen");
            o.GetTransform().SetPosition({0, SliceY(i), 0});
            o.AddComponent<Engine::BoxCollider>(slice);
            Engine::Rigidbody::Settings body;
            body.isKinematic = true;
            o.AddComponent<Engine::Rigidbody>(body);
        }
        for (int j = 0; j < dynamic; ++j) {
            Engine::GameObject& o = Engine::GameObject::Create("loose");
            const float y = column ? SliceY(frozen + j) : SliceY(j % 10);
            o.GetTransform().SetPosition({column ? LooseX(j) : 1.2f * static_cast<float>(j / 10), y, 0});
            o.AddComponent<Engine::BoxCollider>(slice);
            loose.push_back(&o.AddComponent<Engine::Rigidbody>());
        }
        for (int s = 0; s < SettleSteps; ++s) Frame();
    }

    void WakeLoose() {
        for (Engine::Rigidbody* b : loose) b->WakeUp();
    }
    void Frame() {
        WakeLoose();
        runtime->RunFrame();
    }
    void StepOnly() {
        WakeLoose();
        Engine::PhysicsWorld::Get().FixedStep(Step);
    }
};

// ---- Bullet directly ----

struct RawScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape slice{btVector3(0.5f, SliceHeight * 0.5f, 0.5f)};
    btBoxShape floorShape{btVector3(20, 0.5f, 20)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    RawScene(int frozen, bool naive, int dynamic = LooseCount, bool column = true) {
        world.setGravity(btVector3(0, -9.81f, 0));
        if (!column) Add(floorShape, 0, btVector3(0, -0.5f, 0), false, false);
        for (int i = 0; i < frozen; ++i) Add(slice, 0, btVector3(0, SliceY(i), 0), true, naive);
        for (int j = 0; j < dynamic; ++j) {
            const btVector3 at = column ? btVector3(LooseX(j), SliceY(frozen + j), 0)
                                        : btVector3(1.2f * static_cast<float>(j / 10), SliceY(j % 10), 0);
            Add(slice, 1, at, false, true);
        }
        for (int s = 0; s < SettleSteps; ++s) world.stepSimulation(Step, 0, Step);
    }

    void Add(btBoxShape& shape, float mass, const btVector3& at, bool kinematic, bool alwaysAwake) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        auto body = std::make_unique<btRigidBody>(info);
        if (kinematic)
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (alwaysAwake) body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
    }
    ~RawScene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

// A frame of the engine (logic + physics) with N frozen slices under ten loose ones.
void BM_LayerFrame(benchmark::State& state) {
    LayerScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_LayerFrame)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One physics step of the layer alone, same scene.
void BM_LayerStep(benchmark::State& state) {
    LayerScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.StepOnly();
}
BENCHMARK(BM_LayerStep)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep(benchmark::State& state) {
    RawScene scene(static_cast<int>(state.range(0)), false);
    for (auto _ : state) scene.world.stepSimulation(Step, 0, Step);
}
BENCHMARK(BM_RawBulletStep)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RawBulletNaiveStep(benchmark::State& state) {
    RawScene scene(static_cast<int>(state.range(0)), true);
    for (auto _ : state) scene.world.stepSimulation(Step, 0, Step);
}
BENCHMARK(BM_RawBulletNaiveStep)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A loose pile of N awake boxes on a floor: many contacts, no frozen bodies.
void BM_LayerPileStep(benchmark::State& state) {
    LayerScene scene(0, static_cast<int>(state.range(0)), false);
    for (auto _ : state) scene.StepOnly();
}
BENCHMARK(BM_LayerPileStep)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_RawBulletPileStep(benchmark::State& state) {
    RawScene scene(0, false, static_cast<int>(state.range(0)), false);
    for (auto _ : state) scene.world.stepSimulation(Step, 0, Step);
}
BENCHMARK(BM_RawBulletPileStep)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
