// The window backend's costs on the software renderer, each against a yardstick in the same run.
//
//   SDL_VIDEODRIVER=offscreen build/release/bench/WindowBench
//   taskset -c 0,1 env LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen build/release/bench/WindowBench
//
// The second line is the 2-core mode: the process and the renderer's threads held to two processors,
// as on a small machine (the children it starts inherit both).
//
// DrawnRun is the executable seen from outside: `tall-order --mute --autoplay --seed 5 --screenshot F
// --frames N` against the full-screen pass program (bench/reference) run the same way. Its counters are
// the drawn frame (the cost per frame between N = 600 and N = 1800, game seconds 10 to 30 of seeded
// play), start-up (N = 1) and peak memory (N = 1800), the fastest of five runs of each, and the ratios.
// Targets: frame within 2.0x of the pass (2.4x on 2 cores), start-up within 1.4x, peak memory within
// 1.2x. WINDOWBENCH_GAME=path runs another build of the game in its place.
//
// In process, with wall time (the work is in the driver's threads, not in this one): the empty frame
// (clear and swap), the full-screen pass frame, a frame of seeded play, and a frame with a stack of 50
// and of 1000 pieces with the camera on its top (target: 1000 within 1.2x of 50). The game frames also
// count the full-screen pass drawn between them in the same context (`x_pass`: their ratio).
//
// Children start first: a child's peak memory counts the parent's pages until it execs, so they run
// while this process holds no GL context yet.

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/reference/FullScreenPass.h"
#include "game/GameBuildList.h"
#include "game/stack/IngredientKinds.h"
#include "game/stack/IngredientPhysical.h"
#include "platform/adnet/AdService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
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

/// The drawable's size in pixels (the window's points times any high-density scale).
std::pair<int, int> DrawableSize() {
    int w = Width, h = Height;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
    return {w, h};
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

void FullScreenPassFrame(benchmark::State& state) {
    Engine::SdlBackend backend(BenchWindow());
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    const FullScreenPass pass;
    const auto [w, h] = DrawableSize();
    for (auto _ : state) {
        pass.Draw(w, h);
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

/// The game on the window backend, advancing 60 Hz frames of game time whatever a frame took to draw,
/// so every run (and every machine) measures the same frames of the same game.
class DrawnGame {
public:
    DrawnGame() {
        Engine::SdlSettings window = BenchWindow();
        window.fixedFrameTime = 1.0f / 60.0f;
        // The game, not an advert over it: with adverts served, every third game would open one that
        // no one closes.
        AdNetwork::AdService::Instance().UseProfile("nofill");
        Engine::RuntimeSettings settings;
        settings.buildList = GameBuildList();
        settings.dataDirectory = TempData();
        settings.seed = 3;
        auto backend = std::make_unique<Engine::SdlBackend>(window);
        backend_ = backend.get();
        runtime_ = std::make_unique<Engine::Runtime>(std::move(settings), std::move(backend));
        runtime_->Start();
    }
    ~DrawnGame() {
        const std::filesystem::path data = runtime_->Settings().dataDirectory;
        runtime_.reset();
        std::filesystem::remove_all(data);
    }
    void Frame() {
        runtime_->RunFrame();
        glFinish();
    }
    /// The window was drawn into by other code since the last frame: the next is drawn whole.
    void ForgetDrawnFrame() { backend_->ForgetDrawnFrame(); }
    Engine::Runtime& Runtime() { return *runtime_; }

private:
    std::unique_ptr<Engine::Runtime> runtime_;
    Engine::SdlBackend* backend_ = nullptr;  // owned by the runtime
};

/// Times `frame` per iteration, and after each one a full-screen pass in the same context, untimed:
/// `x_pass` is their ratio, paired frame by frame so the machine's drift cancels. The pass paints over
/// the game's frame, so each game frame here is drawn whole (DrawnRun's are redrawn where they changed).
template <typename Frame>
void TimeAgainstPass(benchmark::State& state, DrawnGame& game, Frame&& frame) {
    const FullScreenPass pass;
    const auto [w, h] = DrawableSize();
    double passSeconds = 0, frameSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto drawn = std::chrono::steady_clock::now();
        pass.Draw(w, h);
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        game.ForgetDrawnFrame();
        const double seconds = std::chrono::duration<double>(drawn - start).count();
        state.SetIterationTime(seconds);
        frameSeconds += seconds;
        passSeconds += std::chrono::duration<double>(end - drawn).count();
    }
    state.counters["pass_ms"] =
        1e3 * passSeconds / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["x_pass"] = passSeconds > 0 ? frameSeconds / passSeconds : 0;
}

void GameSceneFrame(benchmark::State& state) {
    DrawnGame game;
    long frame = 0;
    auto step = [&] {
        // A tap now and then where the Play again control shows: the game starts, ingredients drop, the
        // stack grows or falls, and the next game starts.
        if (++frame % 45 == 0) Click(Width / 2, Height - 180);
        game.Frame();
    };
    for (int i = 0; i < 120; ++i) step();
    TimeAgainstPass(state, game, step);
}

void DeactivateNamed(Engine::GameObject& object, const std::string& name) {
    if (object.Name() == name) object.SetActive(false);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) DeactivateNamed(object.ChildAt(i), name);
}

/// The game scene with a frozen column of `state.range(0)` pieces and the camera where play puts it
/// when that column is the stack: on its top. What a frame costs beyond the one with 50 is what the
/// pieces out of view cost.
void StackFrame(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    DrawnGame game;
    game.Frame();
    IngredientPhysical* original = nullptr;
    Engine::Scene scene = Engine::SceneManager::GetActiveScene();
    for (Engine::GameObject* root : scene.GetRootGameObjects()) {
        if (root->Name() == "Ingredient") original = root->GetComponent<IngredientPhysical>();
    }
    Engine::Camera* camera = Engine::Camera::Main();
    if (!original || !camera) {
        state.SkipWithError("no template ingredient or camera in the game scene");
        return;
    }
    constexpr float height = IngredientKinds::ColliderSize.y;  // every ingredient's box
    for (int i = 0; i < pieces; ++i) {
        Engine::GameObject& copy = Engine::Instantiate(original->GetGameObject());
        copy.GetTransform().SetPosition({0.0f, 0.5f * height + height * static_cast<float>(i + 1), 0.0f});
        auto* ingredient = copy.GetComponent<IngredientPhysical>();
        ingredient->EnableIngredient(
            static_cast<IngredientType>(i % static_cast<int>(IngredientKinds::Count)));
        ingredient->EnablePhysics(false);
    }
    // The camera stays where it is put: the game's camera control would take it back to the plate.
    for (Engine::GameObject* root : scene.GetRootGameObjects()) DeactivateNamed(*root, "CameraControl");
    Engine::Transform& view = camera->GetTransform();
    view.SetPosition(view.Position() + Engine::Vector3{0.0f, height * static_cast<float>(pieces + 1), 0.0f});
    for (int i = 0; i < 60; ++i) game.Frame();  // the pop animations end
    TimeAgainstPass(state, game, [&] { game.Frame(); });
    state.counters["pieces"] = pieces;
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
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The children's logs and reports would bury the figures.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    ChildRun run;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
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

void StartupMinimal(benchmark::State& state) {
    Startup(state, {MINIMAL_WINDOW_EXECUTABLE});
}

// Not a target: the floor for a program that draws anything at all with a shader.
void StartupMinimalTriangle(benchmark::State& state) {
    Startup(state, {MINIMAL_WINDOW_EXECUTABLE, "--triangle"});
}

/// The fastest of the runs seen, and the least peak memory (the noise of a shared machine only adds).
struct Fastest {
    double seconds = 1e30;
    double peakMegabytes = 1e30;
    void Add(const ChildRun& run) {
        seconds = std::min(seconds, run.seconds);
        peakMegabytes = std::min(peakMegabytes, run.peakMegabytes);
    }
};

void DrawnRun(benchmark::State& state) {
    // Another build of the game may stand in, to compare two builds in the same conditions.
    const char* other = std::getenv("WINDOWBENCH_GAME");
    const std::string executable = other && *other ? other : TALL_ORDER_EXECUTABLE;
    const std::filesystem::path dir = TempData();
    const std::string shot = (dir / "shot.png").string();
    const std::string passShot = (dir / "shot.ppm").string();
    auto game = [&](long frames) {
        const std::filesystem::path data = dir / "data";
        std::filesystem::remove_all(data);  // each run from a first launch
        return RunChild({executable, "--mute", "--autoplay", "--seed", "5", "--screenshot", shot, "--frames",
                         std::to_string(frames), "--data-dir", data.string()});
    };
    auto pass = [&](long frames) {
        return RunChild(
            {FULL_SCREEN_PASS_EXECUTABLE, "--screenshot", passShot, "--frames", std::to_string(frames)});
    };
    constexpr std::array<long, 3> frameCounts{1, 600, 1800};
    std::array<Fastest, 3> gameRuns, passRuns;
    for (auto _ : state) {
        // The two programs in turn, so a slower spell of the machine falls on both.
        for (std::size_t k = 0; k < frameCounts.size(); ++k) {
            const ChildRun g = game(frameCounts[k]);
            const ChildRun p = pass(frameCounts[k]);
            if (!g.ok || !p.ok) {
                state.SkipWithError(g.ok ? "the full-screen pass program failed" : "the game failed");
                std::filesystem::remove_all(dir);
                return;
            }
            gameRuns[k].Add(g);
            passRuns[k].Add(p);
            state.SetIterationTime(g.seconds + p.seconds);
        }
    }
    std::filesystem::remove_all(dir);
    auto perFrameMs = [](const std::array<Fastest, 3>& runs) {
        return 1e3 * (runs[2].seconds - runs[1].seconds) / 1200.0;
    };
    const double gameFrame = perFrameMs(gameRuns), passFrame = perFrameMs(passRuns);
    state.counters["game_frame_ms"] = gameFrame;
    state.counters["pass_frame_ms"] = passFrame;
    state.counters["frame_x"] = gameFrame / passFrame;
    state.counters["game_start_ms"] = 1e3 * gameRuns[0].seconds;
    state.counters["pass_start_ms"] = 1e3 * passRuns[0].seconds;
    state.counters["start_x"] = gameRuns[0].seconds / passRuns[0].seconds;
    state.counters["game_peak_MB"] = gameRuns[2].peakMegabytes;
    state.counters["pass_peak_MB"] = passRuns[2].peakMegabytes;
    state.counters["peak_x"] = gameRuns[2].peakMegabytes / passRuns[2].peakMegabytes;
}

}  // namespace

BENCHMARK(StartupMinimal)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(StartupMinimalTriangle)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(DrawnRun)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(5);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(FullScreenPassFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(GameSceneFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(StackFrame)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
