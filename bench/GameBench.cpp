// Game benchmarks: the cost of a frame of the game scene (logic and physics) as the frozen part of the
// stack grows, and how fast a whole autoplay game runs headless.
//
//   build/rel/bench/GameBench
//
// Targets: a frame with 1000 frozen ingredients costs at most twice one with 50, and under 0.25 ms with
// 200; a whole game runs at 250 or more game seconds per wall second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "app/AutoplayBot.h"
#include "app/GameReporter.h"
#include "game/GameBuildList.h"
#include "game/stack/IngredientPhysical.h"
#include "platform/adnet/AdService.h"
#include "platform/adnet/ServeSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace {

/// A fresh data directory for one run, removed afterwards.
class DataDirectory {
public:
    DataDirectory() {
        path_ = std::filesystem::temp_directory_path() / ("tall-order-bench-" + std::to_string(::getpid()));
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
/// resting on top of them, as the stabilizer leaves a tall stack. Each frame takes one physics step.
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
    for (int i = 0; i < frozen + loose; ++i) {
        Engine::GameObject& copy = Engine::Instantiate(original->GetGameObject());
        copy.GetTransform().SetPosition({0.0f, 0.15f + 0.3f * static_cast<float>(i + 1), 0.0f});
        auto* ingredient = copy.GetComponent<IngredientPhysical>();
        ingredient->EnableIngredient(static_cast<IngredientType>(i % 7));
        ingredient->EnablePhysics(i >= frozen);
    }
    // Let the loose top settle before measuring.
    for (int i = 0; i < 200; ++i) runtime->RunFrame();
    for (auto _ : state) runtime->RunFrame();
    state.SetLabel(std::to_string(frozen) + " frozen + 9 loose");
}
BENCHMARK(BM_FrameWithFrozenStack)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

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
