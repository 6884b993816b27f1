// Game benchmarks: the cost of a frame of the game scene (logic and physics) as the frozen part of the
// stack grows, and how fast a whole autoplay game runs headless.
//
//   build/release/bench/GameBench
//
// Targets: a frame with an awake top on 1000 frozen ingredients costs at most 1.3x one on 50; a whole
// game runs at 1000 or more game seconds per wall second.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/GameReporter.h"
#include "game/GameBuildList.h"
#include "game/stack/IngredientKinds.h"
#include "game/stack/IngredientPhysical.h"
#include "platform/adnet/AdService.h"
#include "platform/adnet/ServeSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Rigidbody.h"

namespace {

/// A fresh data directory for one run, removed afterwards.
class DataDirectory {
public:
    DataDirectory() {
        // In memory where the system has such a place: the preferences are synced to disk at each game's
        // end, and on a shared machine that wait is the disk's, not the game's.
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        path_ = base / ("tall-order-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~DataDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::unique_ptr<Engine::Runtime> MakeGame(const DataDirectory& data, float frameTime,
                                          Engine::HeadlessBackend** backendOut = nullptr) {
    Engine::RuntimeSettings settings;
    settings.buildList = GameBuildList();
    settings.dataDirectory = data.Path();
    settings.resourceDirectory = TALL_ORDER_RESOURCE_DIR;
    settings.seed = 7;
    auto backend = std::make_unique<Engine::HeadlessBackend>(Engine::HeadlessSettings{frameTime, {540, 960}});
    if (backendOut) *backendOut = backend.get();
    return std::make_unique<Engine::Runtime>(std::move(settings), std::move(backend));
}

IngredientPhysical* FindTemplate() {
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (root->Name() == "Ingredient") return root->GetComponent<IngredientPhysical>();
    }
    return nullptr;
}

/// One frame of the game scene with `state.range(0)` frozen ingredients in a column and nine loose ones
/// resting on top of it, as the stabilizer leaves a tall stack in play. In play the top never sleeps
/// (every drop lands on it), so the loose pieces are woken before each frame: the figure includes
/// stepping nine awake bodies in contact with the column. Each frame takes one physics step. The
/// counters say how many loose pieces were asleep and awake in the timed frames and how many were
/// still on the column at the end, so a figure from a top that fell off or slept shows as such.
void BM_FrameWithFrozenStack(benchmark::State& state) {
    const int frozen = static_cast<int>(state.range(0));
    DataDirectory data;
    auto runtime = MakeGame(data, Engine::Time::FixedDeltaTime());
    runtime->Start();
    runtime->RunFrame();
    IngredientPhysical* original = FindTemplate();
    if (!original) {
        state.SkipWithError("no template ingredient in the game scene");
        return;
    }
    constexpr int loose = 9;
    constexpr float height = IngredientKinds::ColliderSize.y;  // every ingredient's box
    std::vector<Engine::Rigidbody*> top;
    for (int i = 0; i < frozen + loose; ++i) {
        Engine::GameObject& copy = Engine::Instantiate(original->GetGameObject());
        copy.GetTransform().SetPosition({0.0f, 0.5f * height + height * static_cast<float>(i + 1), 0.0f});
        auto* ingredient = copy.GetComponent<IngredientPhysical>();
        ingredient->EnableIngredient(
            static_cast<IngredientType>(i % static_cast<int>(IngredientKinds::Count)));
        ingredient->EnablePhysics(i >= frozen);
        if (i >= frozen) top.push_back(ingredient->Rigidbody());
    }
    const float columnTop = height * static_cast<float>(frozen + 1);
    // In play a loose top lives for seconds before the stabilizer freezes it; left alone for the tens of
    // thousands of frames a benchmark runs, it creeps off the column. So every few game seconds it is
    // counted and put back on the column at rest (outside the timing), as a fresh top would land.
    auto onColumn = [&] {
        int count = 0;
        for (const Engine::Rigidbody* body : top) {
            const Engine::Vector3 p = body->Position();
            if (p.y > columnTop && std::abs(p.x) < 0.85f && std::abs(p.z) < 0.85f) ++count;
        }
        return count;
    };
    auto placeTop = [&] {
        for (std::size_t i = 0; i < top.size(); ++i) {
            Engine::Transform& t = top[i]->GetTransform();
            t.SetPosition({0.0f, columnTop + height * (0.5f + static_cast<float>(i)), 0.0f});
            t.SetRotation(Engine::Quaternion::Identity());
            top[i]->SetVelocity({});
            top[i]->SetAngularVelocity({});
        }
    };
    auto step = [&] {
        for (Engine::Rigidbody* body : top) body->WakeUp();
        runtime->RunFrame();
    };
    constexpr int settleFrames = 100;
    constexpr int topLifetime = 300;  // frames: 6 game seconds at one physics step a frame
    for (int i = 0; i < settleFrames; ++i) step();
    long asleep = 0, awake = 0;
    int fewestOnColumn = loose;
    int sinceLanding = 0;
    for (auto _ : state) {
        step();
        for (const Engine::Rigidbody* body : top) ++(body->IsSleeping() ? asleep : awake);
        if (++sinceLanding == topLifetime) {
            state.PauseTiming();
            fewestOnColumn = std::min(fewestOnColumn, onColumn());
            placeTop();
            for (int i = 0; i < settleFrames; ++i) step();
            sinceLanding = 0;
            state.ResumeTiming();
        }
    }
    fewestOnColumn = std::min(fewestOnColumn, onColumn());
    const auto frames = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["frozen"] = frozen;
    state.counters["loose_asleep"] = static_cast<double>(asleep) / frames;
    state.counters["loose_awake"] = static_cast<double>(awake) / frames;
    state.counters["loose_on_column"] = fewestOnColumn;  // the fewest seen at any count
}
BENCHMARK(BM_FrameWithFrozenStack)->Arg(50)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

/// Whole autoplay games from launch: game seconds simulated per wall-clock second.
void BM_AutoplayGame(benchmark::State& state) {
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    long games = 0;
    for (auto _ : state) {
        DataDirectory data;
        Engine::HeadlessBackend* backend = nullptr;
        auto runtime = MakeGame(data, 1.0f / 60.0f, &backend);
        AdNetwork::ServeSettings serving = AdNetwork::AdService::Instance().Settings();
        serving.Scripted = true;
        AdNetwork::AdService::Instance().Configure(serving);
        std::ostringstream out;
        runtime->GetModule<GameReporter>().Attach(out, std::nullopt);
        AutoplayBot::Settings bot;
        bot.seed = 7 + static_cast<std::uint32_t>(games);
        bot.driveAdNetwork = true;
        runtime->GetModule<AutoplayBot>().Attach([backend](Engine::Vector2 at) { backend->Tap(at); }, bot);
        const auto start = std::chrono::steady_clock::now();
        runtime->Start();
        while (runtime->GetModule<GameReporter>().FinishedGames() < 1) runtime->RunFrame();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += Engine::Time::CurrentTime();
        ++games;
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s_per_game"] = gameSeconds / static_cast<double>(games);
}
BENCHMARK(BM_AutoplayGame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
