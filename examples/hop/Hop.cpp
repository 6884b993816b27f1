// Hop: tap to hop over the blocks that slide in. A whole game on Keld in one file, to read from top to
// bottom: the tuning, the behaviours (the ball, a block, the game, a bot), the score canvas, the scene,
// and main, which picks a window or the headless backend. Run `hop --headless --bot --games 3` to
// watch the bot play three games as text; in a window or a page, tap or click. Other options: --mute,
// --seed N (the same games every time), --data-dir DIR (for the preferences), --screenshot FILE.

#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/general/SetTimer.h"
#include "framework/ui/UiCanvas.h"
#include "framework/ui/UiController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/AudioClipFile.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SpriteFile.h"
#include "platform/engine/ui/Text.h"
#include "platform/host/Host.h"
#include "platform/sdl/SdlBackend.h"

using namespace Engine;

// ---- Tuning: world units (the ground's top is y = 0) and seconds --------------------------------------
constexpr float Gravity = -30, HopSpeed = 11, SlideSpeed = 6, BallX = -4, BallRadius = 0.4f;
constexpr float BlockSize = 1, SpawnX = 9, GoneX = -9;
constexpr const char* BestKey = "hop.best";  // the best score, kept in the preferences

// Files under resources/hop/, loaded once; a missing one is logged and the game goes on without it.
struct Assets {
    std::shared_ptr<const Sprite> brick = SpriteFile::Load("hop/block.png");
    std::shared_ptr<const AudioClip> hop = AudioClipFile::Load("hop/hop.wav");
    std::shared_ptr<const AudioClip> crash = AudioClipFile::Load("hop/crash.ogg");
};
const Assets& Files() {
    static const Assets assets;
    return assets;
}

// ---- The ball: hops on a tap while it is on the ground, and falls back ---------------------------------
class Ball : public Behaviour {
public:
    void Hop() {
        if (height_ > 0) return;
        speed_ = HopSpeed;
        Audio::Play(Files().hop);
    }
    float Height() const { return height_; }
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void Update() override {
        if (Input::GetMouseButtonDown(0)) Hop();
        speed_ += Gravity * Time::DeltaTime();
        height_ = std::max(0.0f, height_ + speed_ * Time::DeltaTime());
        GetTransform().SetPosition({BallX, BallRadius + height_, 0});
    }

private:
    float height_ = 0, speed_ = 0;
};

// ---- A block: slides to the left on the scaled clock (so it stops when the game does) ------------------
class Slider : public Behaviour {
public:
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void Update() override {
        Vector3 at = GetTransform().Position();
        at.x -= SlideSpeed * Time::DeltaTime();
        GetTransform().SetPosition(at);
        if (at.x < GoneX) Destroy(GetGameObject());
    }
};

// ---- The score in the top right corner: a UI canvas kind of the game's own ----------------------------
class ScoreCanvas : public Keld::UI::UiCanvas {
public:
    void Show(const std::string& words) {
        if (Text* text = GetGameObject().GetComponentInChildren<Text>()) text->SetText(words);
    }
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    // The template UiController instantiates once and keeps across scene loads.
    static void Build(GameObject& root) {
        root.AddComponent<RectTransform>();
        root.AddComponent<Engine::Canvas>(10);  // Engine::, as UiCanvas has a Canvas() of its own
        root.AddComponent<ScoreCanvas>();
        GameObject& icon = GameObject::Create("Icon", root.GetTransform());
        icon.AddComponent<RectTransform>(RectTransform::Layout{{1, 1}, {1, 1}, {1, 1}, {-20, -24}, {36, 36}});
        icon.AddComponent<Image>(Color::White(), false).SetSprite(Files().brick);
        GameObject& label = GameObject::Create("Score", root.GetTransform());
        label.AddComponent<RectTransform>(RectTransform::Layout{{0, 1}, {1, 1}, {1, 1}, {-70, -20}, {0, 44}});
        label.AddComponent<Text>(Text::Settings{"", 32, Color::White(), TextAnchor::MiddleRight});
    }
};

// ---- The game: a block every second or so (a timer), the score, the best, the end of a game ------------
class HopGame : public Behaviour {
public:
    static inline int gamesToPlay = 0;  // 0: play on for ever
    static inline int gamesPlayed = 0;

    explicit HopGame(Ball& ball) : ball_(ball) {}
    Ball* GetBall() const { return ball_.Get(); }
    /// How far ahead of the ball the next block is; far away when there is none.
    float NextBlock() const {
        float nearest = 1e9f;
        for (const Block& block : blocks_) {
            if (const GameObject* b = block.object.Get(); b && b->GetTransform().Position().x > BallX)
                nearest = std::min(nearest, b->GetTransform().Position().x - BallX);
        }
        return nearest;
    }
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void Start() override {
        Keld::General::SetTimer& timer = Keld::General::SetTimer::CreateTimerInScene("Spawner");
        timer.TimerCompleteAction.Add([this, &timer] {
            Spawn();
            timer.SetTimerDuration(Random::Range(0.9f, 1.8f));
            timer.ActivateTimer(true);
        });
        timer.SetTimerDuration(1.0f);
        timer.ActivateTimer(true);
        Keld::UI::UiController::GetUiCanvas<ScoreCanvas>()->Show("0");
    }
    void Update() override {
        const Ball* ball = ball_.Get();
        for (Block& block : blocks_) {
            const GameObject* b = block.object.Get();
            if (!b || !ball || over_) continue;
            const float dx = b->GetTransform().Position().x - BallX, reach = BallRadius + BlockSize / 2;
            if (std::abs(dx) < reach && ball->Height() < BlockSize) GameOver();
            if (dx < -reach && !block.passed) {
                block.passed = true;
                Keld::UI::UiController::GetUiCanvas<ScoreCanvas>()->Show(std::to_string(++score_));
            }
        }
    }

private:
    void Spawn() {
        GameObject& block = GameObject::Create("Block");
        block.GetTransform().SetPosition({SpawnX, BlockSize / 2, 0});
        block.AddComponent<MeshRenderer>(MeshBuilder::Box({BlockSize, BlockSize, BlockSize}))
            .SetTexture(Files().brick);
        block.AddComponent<Slider>();
        blocks_.push_back({block, false});
    }
    void GameOver() {
        over_ = true;
        Audio::Play(Files().crash);
        Time::SetTimeScale(0);  // everything on the scaled clock stops; the real-time timers go on
        const int best = std::max(score_, PlayerPrefs::GetInt(BestKey));
        PlayerPrefs::SetInt(BestKey, best);
        std::cout << "game " << ++gamesPlayed << " score " << score_ << " best " << best << std::endl;
        Keld::UI::UiController::GetUiCanvas<ScoreCanvas>()->Show(std::to_string(score_) + "  best " +
                                                                 std::to_string(best));
        if (gamesToPlay && gamesPlayed >= gamesToPlay) return Application::Quit();
        Keld::General::SetTimer::StartTimer(1.0f, [] {
            Time::SetTimeScale(1);
            SceneManager::LoadScene("Hop");
        });
    }

    struct Block {
        Ref<GameObject> object;  // answers null once the block has slid off and gone
        bool passed;
    };
    Ref<Ball> ball_;
    std::vector<Block> blocks_;
    int score_ = 0;
    bool over_ = false;
};

// ---- A bot that plays instead of a person: hops when the next block is about as near as it guesses -----
class Bot : public Behaviour {
public:
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

protected:
    void Update() override {
        const HopGame* game = GetComponent<HopGame>();
        if (game->NextBlock() > guess_ || !game->GetBall()) return;
        game->GetBall()->Hop();
        guess_ = Random::Range(1.45f, 2.95f);  // sometimes too early or too late: games end
    }

private:
    float guess_ = 2.0f;
};

// ---- The scene: a camera, the ground, the ball and the game --------------------------------------------
void BuildHop(Scene&, bool bot) {
    Camera::Settings view;
    view.orthographicSize = 4;
    view.backgroundColor = Color::FromBytes(130, 195, 235);
    GameObject& camera = GameObject::Create("Camera");
    camera.GetTransform().SetPosition({0, 3, -10});
    camera.AddComponent<Camera>(view);
    GameObject& ground = GameObject::Create("Ground");
    ground.GetTransform().SetPosition({0, -2, 0});
    ground.AddComponent<MeshRenderer>(MeshBuilder::Box({30, 4, 2}), Color::FromBytes(90, 170, 80));
    GameObject& ball = GameObject::Create("Ball");
    ball.AddComponent<MeshRenderer>(MeshBuilder::Sphere(BallRadius), Color::FromBytes(250, 210, 60));
    GameObject& game = GameObject::Create("Game");
    game.AddComponent<HopGame>(ball.AddComponent<Ball>());
    if (bot) game.AddComponent<Bot>();
}

// ---- main: options (a page's query string in the browser), a backend, and the frame loop ---------------
int main(int argc, char** argv) {
    Application::SetIdentity({"hop", "Hop", "1.0"});
    std::string error;
    // What a page's query string may say: ?bot&games=3 is --bot --games 3 (name, in a page, with a value).
    using Option = Host::QueryOption;
    const std::vector<Option> inPage = {Option::Switch("bot"), Option::Switch("mute"),
                                        Option::Valued("games"), Option::Valued("seed"),
                                        Option::DesktopOnly("headless")};
    const std::vector<std::string> words = Host::Arguments(argc, argv, inPage, error);
    // Each option given, with its value (empty for a switch).
    std::map<std::string, std::string> given;
    const std::set<std::string> switches = {"--headless", "--bot", "--mute"},
                                valued = {"--games", "--seed", "--data-dir", "--screenshot"};
    for (std::size_t i = 0; i < words.size() && error.empty(); ++i) {
        if (switches.count(words[i])) {
            given[words[i]];
        } else if (valued.count(words[i]) && i + 1 < words.size()) {
            given[words[i]] = words[i + 1];
            ++i;
        } else {
            error = "unknown option " + words[i] + " (see the top of Hop.cpp)";
        }
    }
    if (!error.empty()) {
        Host::ReportError(error);
        return 2;
    }
    const bool bot = given.count("--bot"),
               windowed = !given.count("--headless") && SdlBackend::NoDisplayReason().empty();
    HopGame::gamesToPlay = std::atoi(given["--games"].c_str());
    if (!windowed && !(bot && HopGame::gamesToPlay)) {
        Host::ReportError("nobody can tap without a window: add --bot --games N");
        return 2;
    }
    RuntimeSettings settings;
    if (given.count("--seed")) settings.seed = std::strtoul(given["--seed"].c_str(), nullptr, 10);
    settings.dataDirectory = given["--data-dir"];
    settings.buildList.Add("Hop", [bot](Scene& scene) { BuildHop(scene, bot); });
    settings.resourceDirectory = Host::ResourceDirectory();
    Keld::UI::UiController::RegisterCanvas<ScoreCanvas>(ScoreCanvas::Build);

    // A window where there is a display, else headless (frames of 1/60 s, nothing drawn).
    std::unique_ptr<Backend> backend;
    if (windowed) {
        SdlSettings window;
        window.width = 960;
        window.height = 540;
        window.referenceHeight = 540;
        window.mute = given.count("--mute");
        if (settings.seed) window.fixedFrameTime = 1.0f / 60;  // a seeded game plays the same everywhere
        auto sdl = std::make_unique<SdlBackend>(window);
        if (given.count("--screenshot")) sdl->ScheduleScreenshot(given["--screenshot"], 150);  // at 2.5 s
        backend = std::move(sdl);
    } else {
        backend = std::make_unique<HeadlessBackend>();
    }
    auto runtime = std::make_unique<Runtime>(std::move(settings), std::move(backend));
    return Host::Run(
        std::move(runtime), std::nullopt, [] {}, [](Runtime&) { return 0; });
}
