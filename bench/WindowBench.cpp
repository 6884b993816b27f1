// The window backend's costs on the software renderer: a frame of the game scene against an empty frame
// (clear and swap) of the same size, start-up to the first drawn frame, and peak memory, each against
// a bare SDL2 + GLES program. Runs under SDL_VIDEODRIVER=offscreen when no driver is named.
//
//   build/release/bench/WindowBench
//
// Targets: game frame within 3x of the empty frame; start-up within 2x and peak memory within 1.25x of
// the bare program's. The bare program drawing one triangle with one shader shows how much of the
// memory is the software driver compiling shaders, which any drawing program pays.

#include <SDL2/SDL.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GameBuildList.h"
#include "platform/adnet/AdService.h"
#include "platform/engine/Runtime.h"
#include "platform/sdl/SdlBackend.h"

extern char** environ;

namespace {

constexpr int Width = 540;
constexpr int Height = 960;

Engine::SdlSettings BenchWindow() {
    Engine::SdlSettings s;
    s.width = Width;
    s.height = Height;
    s.mute = true;
    s.vsync = false;
    return s;
}

std::filesystem::path TempData() {
    auto dir = std::filesystem::temp_directory_path() / ("tall-order-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

void EmptyFrame(benchmark::State& state) {
    Engine::SdlBackend backend(BenchWindow());
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    for (auto _ : state) {
        glClearColor(0.98f, 0.84f, 0.65f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
    }
}

void Click(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

void GameSceneFrame(benchmark::State& state) {
    // Each frame advances the game by a 60 Hz frame whatever it took to draw, so every run (and every
    // machine) measures the same frames of the same game.
    Engine::SdlSettings window = BenchWindow();
    window.fixedFrameTime = 1.0f / 60.0f;
    // The game, not an advert over it: with adverts served, every third game would open one that no
    // one closes.
    AdNetwork::AdService::Instance().UseProfile("nofill");
    Engine::RuntimeSettings settings;
    settings.buildList = GameBuildList();
    settings.dataDirectory = TempData();
    settings.seed = 3;
    Engine::Runtime runtime(std::move(settings), std::make_unique<Engine::SdlBackend>(window));
    runtime.Start();
    long frame = 0;
    auto step = [&] {
        // A tap now and then where the Play again control shows: the game starts, ingredients drop, the
        // stack grows or falls, and the next game starts.
        if (++frame % 45 == 0) Click(Width / 2, Height - 180);
        runtime.RunFrame();
        glFinish();
    };
    for (int i = 0; i < 120; ++i) step();
    for (auto _ : state) step();
    std::filesystem::remove_all(runtime.Settings().dataDirectory);
}

struct ChildRun {
    double seconds = 0;
    double peakMegabytes = 0;
    bool ok = false;
};

ChildRun RunChild(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    ChildRun run;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

void Startup(benchmark::State& state, const std::vector<std::string>& args) {
    double peak = 0;
    for (auto _ : state) {
        const ChildRun run = RunChild(args);
        if (!run.ok) {
            state.SkipWithError(("child failed: " + args[0]).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMegabytes);
    }
    state.counters["peak_MB"] = peak;
}

void StartupMinimal(benchmark::State& state) { Startup(state, {MINIMAL_WINDOW_EXECUTABLE}); }

// Not a target: the floor for a program that draws anything at all with a shader.
void StartupMinimalTriangle(benchmark::State& state) { Startup(state, {MINIMAL_WINDOW_EXECUTABLE, "--triangle"}); }

void StartupGame(benchmark::State& state) {
    const std::filesystem::path data = TempData();
    // The first drawn frame, then quit.
    Startup(state, {TALL_ORDER_EXECUTABLE, "--frames", "1", "--mute", "--data-dir", data.string()});
    std::filesystem::remove_all(data);
}

}  // namespace

// Children first: a child's peak memory counts the parent's pages until it execs, so they start while
// this process holds no GL context yet.
BENCHMARK(StartupMinimal)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(StartupMinimalTriangle)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(StartupGame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(GameSceneFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
