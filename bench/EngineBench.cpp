// The engine core's per-frame cost: driving N behaviours, raising callback lists, copying a template.
//
//   build/release/bench/EngineBench --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include "platform/engine/CallbackList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"

namespace {

// A behaviour with almost no work of its own, one float addition per update, so the timings mostly
// show the engine's cost. Declaring the copy constructor suppresses the implicit default one,
// which is why both are spelled out.
class Spinner : public Engine::Behaviour {
public:
    Spinner() = default;
    Spinner(const Spinner&) = default;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
    float angle = 0.0f;

protected:
    void Update() override { angle += 1.0f; }
};

std::unique_ptr<Engine::Runtime> MakeRuntime() {
    Engine::Log::SetEchoToStandardError(false);
    Engine::BuildList list;
    list.Add("Bench", [](Engine::Scene&) {});
    Engine::RuntimeSettings settings;
    settings.buildList = std::move(list);
    settings.dataDirectory = std::filesystem::temp_directory_path() / "tall-order-bench";
    auto runtime =
        std::make_unique<Engine::Runtime>(std::move(settings), std::make_unique<Engine::HeadlessBackend>());
    // Runs the first frame here, which keeps its work out of the timed loops.
    runtime->RunFrame();
    return runtime;
}

// One frame with N active behaviours, each on its own object under a common root.
void BM_FrameWithBehaviours(benchmark::State& state) {
    auto runtime = MakeRuntime();
    Engine::GameObject& root = Engine::GameObject::Create("root");
    for (int i = 0; i < state.range(0); ++i) {
        Engine::GameObject::Create("o", root.GetTransform()).AddComponent<Spinner>();
    }
    // An untimed frame with the new objects in place, so that one-time work on their first frame
    // does not count.
    runtime->RunFrame();
    for (auto _ : state) runtime->RunFrame();
    // Counts behaviours, not frames: 1000 iterations with 200 behaviours report 200000 items,
    // which makes the rates of different sizes comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(50)->Arg(200)->Arg(1000);

void BM_CallbackListRaise(benchmark::State& state) {
    Engine::CallbackList<int> list;
    int sum = 0;
    // Eight callbacks share one sum, so each Invoke(1) raises it by 8. DoNotOptimize then keeps
    // the compiler from discarding those additions.
    for (int i = 0; i < 8; ++i) list.Add([&sum](int v) { sum += v; });
    for (auto _ : state) {
        list.Invoke(1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CallbackListRaise);

// Instantiate and destroy a template of a root with three children, each with a behaviour.
void BM_InstantiateAndDestroy(benchmark::State& state) {
    auto runtime = MakeRuntime();
    Engine::GameObject& t = Engine::GameObject::Create("template");
    t.SetActive(false);
    t.AddComponent<Spinner>();
    for (int i = 0; i < 3; ++i) Engine::GameObject::Create("part", t.GetTransform()).AddComponent<Spinner>();
    for (auto _ : state) {
        Engine::GameObject& copy = Engine::Instantiate(t);
        Engine::Destroy(copy);
        // Part of the timed iteration, so the figure covers a whole frame on top of copying and
        // destroying four objects.
        runtime->RunFrame();
    }
}
BENCHMARK(BM_InstantiateAndDestroy);

}  // namespace

// Defines main, so it must stand outside the unnamed namespace; the BENCHMARK lines have
// registered their functions before it runs.
BENCHMARK_MAIN();
