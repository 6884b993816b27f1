#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

#include "game/GameBuildList.h"
#include "platform/adnet/TestAdvertOverlay.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SceneSearch.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector3;

GameObject* Find(std::string_view name) {
    return TestSupport::FindNamed(name);
}

/// The sky behind the game is blue; nothing in the burger, the plate or the table is.
bool IsSky(const Color& c) {
    return c.b > c.r + 0.15f;
}

/// Relative luminance of a display colour, as the web's contrast rules define it.
float Luminance(const Color& c) {
    auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float Contrast(const Color& a, const Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The game scene drawn offscreen as a player would see it, played by tapping when each new piece is
// over the stack.
class GameSceneDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // A quarter of the pixels of the default window (the same screen units): quick on the software
        // renderer even on a busy machine.
        Engine::SdlSettings s;
        s.width = 270;
        s.height = 480;
        s.mute = true;
        s.vsync = false;
        // Game time steps by whole frames, so how busy the machine is changes nothing in the play.
        s.fixedFrameTime = 1.0f / 60.0f;
        auto backend = std::make_unique<Engine::SdlBackend>(s);
        backend_ = backend.get();
        backend_->SetCaptureFrames(true);
        Engine::RuntimeSettings rs;
        rs.buildList = GameBuildList();
        rs.dataDirectory = data_.Path();
        rs.seed = 5;
        runtime_ = std::make_unique<Engine::Runtime>(std::move(rs), std::move(backend));
        runtime_->Start();
    }

    /// A press and release at `screen` (screen units, origin bottom left), seen by the next frame.
    void Click(Engine::Vector2 screen = {270, 360}) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(screen.x * PixelsPerUnit);
            e.button.y = static_cast<int>((960 - screen.y) * PixelsPerUnit);
            SDL_PushEvent(&e);
        }
        runtime_->RunFrame();  // the press
    }

    Vector3 Screen(const Vector3& world) const {
        return Engine::Camera::Main()->WorldToScreenPoint(world, 540, 960);
    }
    /// The drawn pixel under a point given in screen units.
    Color PixelAtScreen(float x, float y) const {
        return backend_->CapturedFrame().Pixel(static_cast<int>(x * PixelsPerUnit),
                                               static_cast<int>(y * PixelsPerUnit));
    }
    Color PixelAt(const Vector3& world) const {
        const Vector3 p = Screen(world);
        return PixelAtScreen(p.x, p.y);
    }
    static constexpr float PixelsPerUnit = 0.5f;
    int Score() const {
        const auto* text = Find("ScoreText")->GetComponent<Engine::Text>();
        return std::atoi(text->GetText().c_str());
    }

    /// Plays until the score reaches `points`: taps when a new piece will be over the stack in the next
    /// frame (the one that sees the tap), again while one is held there (the tutorial holds the first),
    /// and uses the restart control if a game is lost on the way (closing any advert first).
    void PlayUntil(int points, int maxFrames) {
        Engine::Ref<GameObject> tapped;
        int tappedAt = 0;
        float previousX = 0;
        Engine::Ref<GameObject> tracked;
        for (int frame = 0; frame < maxFrames && Score() < points; ++frame) {
            runtime_->RunFrame();
            // A lost game brings the restart control, and now and then a test advert; a player closes it.
            if (Engine::Button* close = AdNetwork::TestAdvertOverlay::FindCloseButton()) {
                const auto* rect = close->GetComponent<Engine::RectTransform>();
                if (rect && frame % 10 == 0) Click(rect->ScreenRect().Center());
                continue;
            }
            if (GameObject* restart = Find("RestartButton"); restart && restart->ActiveInHierarchy()) {
                Click(restart->GetComponent<Engine::RectTransform>()->ScreenRect().Center());
                continue;
            }
            GameObject* newest = nullptr;
            for (GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
                if (root->Name().starts_with("Ingredient(Clone)") && !root->IsDestroyPending()) newest = root;
            }
            if (!newest) continue;
            const float x = newest->GetTransform().Position().x;
            if (newest != tracked.Get()) {
                tracked = Engine::Ref<GameObject>(newest);
                previousX = x;
                continue;
            }
            const float next = x + (x - previousX);
            const bool held = std::abs(x - previousX) < 1e-5f && std::abs(x) < 0.5f;
            previousX = x;
            const bool fresh = newest != tapped.Get();
            const bool crossing = (x < 0) != (next < 0) || std::abs(next) < 0.12f;
            if ((fresh && (crossing || held)) || (held && frame - tappedAt > 30)) {
                tapped = Engine::Ref<GameObject>(newest);
                tappedAt = frame;
                Click();
            }
        }
    }

    Engine::Rect RectOf(std::string_view name) const {
        return Find(name)->GetComponent<Engine::RectTransform>()->ScreenRect();
    }
    /// Counts the pixels (every other one each way) in `box` that `ink` accepts.
    template <class Ink>
    int CountIn(const Engine::Rect& box, Ink ink) const {
        int n = 0;
        for (float y = box.y; y < box.y + box.height; y += 2) {
            for (float x = box.x; x < box.x + box.width; x += 2) n += ink(PixelAtScreen(x, y));
        }
        return n;
    }
    /// The contrast between the text drawn in `textBox` (its lightest pixel) and what lies behind it
    /// (the darkest pixel of the strip just under the box, inside `panel`), measured on the frame.
    float TextContrast(const Engine::Rect& textBox, const Engine::Rect& panel) const {
        Color ink{0, 0, 0, 1}, ground{1, 1, 1, 1};
        for (float y = textBox.y; y < textBox.y + textBox.height; y += 1) {
            for (float x = textBox.x; x < textBox.x + textBox.width; x += 1) {
                const Color c = PixelAtScreen(x, y);
                if (Luminance(c) > Luminance(ink)) ink = c;
            }
        }
        const float below = std::max(textBox.y - 8, panel.y + 4);
        // The middle of the panel's width: clear of its rounded ends.
        const float from = panel.x + 0.3f * panel.width, to = panel.x + 0.7f * panel.width;
        for (float x = from; x < to; x += 2) {
            const Color c = PixelAtScreen(x, below);
            if (Luminance(c) < Luminance(ground)) ground = c;
        }
        // The lightest pixel behind the text is the worst case: take the panel's lightest, too.
        Color lightGround = ground;
        for (float x = from; x < to; x += 2) {
            const Color c = PixelAtScreen(x, below);
            if (Luminance(c) > Luminance(lightGround)) lightGround = c;
        }
        return Contrast(ink, lightGround);
    }

    void Save(const char* name) {
        if (const char* dir = std::getenv("TALL_ORDER_SCREENSHOT_DIR")) {
            Engine::PngWriter::Write(std::filesystem::path(dir) / name, backend_->CapturedFrame());
        }
    }

    TestSupport::TempDirectory data_;
    Engine::SdlBackend* backend_ = nullptr;
    std::unique_ptr<Engine::Runtime> runtime_;
};

// One test: only the first game of a process waits on the start screen, and the checks follow one game
// from there to its end.
TEST_F(GameSceneDrawingTest, TheStartScreenAGrowingStackAndTheGameOverPanelAreDrawn) {
    // The first game waits for a tap a second into the game's clock.
    while (Engine::Time::CurrentTime() < 1.3) runtime_->RunFrame();
    Click();
    for (int i = 0; i < 20; ++i) runtime_->RunFrame();
    Save("start.png");
    const Engine::FrameImage& frame = backend_->CapturedFrame();
    ASSERT_EQ(frame.width, 270);
    ASSERT_EQ(frame.height, 480);

    // The sky at the top corners, the plate's front rim and the bun on it where the camera puts them.
    EXPECT_TRUE(IsSky(PixelAtScreen(5, 955)));
    EXPECT_TRUE(IsSky(PixelAtScreen(535, 700)));
    GameObject* plate = Find("Plate");
    ASSERT_NE(plate, nullptr);
    const Color rim = PixelAt(plate->GetTransform().Position() + Vector3(0, 0, -1.3f));
    EXPECT_GT(rim.r, 0.6f);  // white, in the light's shade
    EXPECT_NEAR(rim.r, rim.b, 0.08f);
    const Vector3 bunAt = Find("Ingredient")->GetTransform().Position();
    const Color bun = PixelAt(bunAt + Vector3(0, 0, -0.98f));
    EXPECT_GT(bun.r, 0.45f);
    EXPECT_GT(bun.r, bun.g);
    EXPECT_GT(bun.g, bun.b);
    EXPECT_FALSE(IsSky(PixelAt(bunAt)));
    EXPECT_TRUE(IsSky(PixelAt(bunAt + Vector3(0, 1.2f, 0))));  // nothing stacked yet

    // The score: white digits inside its text box.
    const Engine::Rect box = Find("ScoreText")->GetComponent<Engine::RectTransform>()->ScreenRect();
    int ink = 0;
    for (float y = box.y; y < box.y + box.height; y += 2) {
        for (float x = box.x; x < box.x + box.width; x += 2) {
            const Color c = PixelAtScreen(x, y);
            ink += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
        }
    }
    EXPECT_GT(ink, 40);

    // The title on the start screen: dark red letters in its box.
    auto titleInk = [](const Color& c) { return c.r > 0.35f && c.r > c.g + 0.25f && c.r > c.b + 0.25f; };
    ASSERT_TRUE(Find("Title")->ActiveInHierarchy());
    EXPECT_GT(CountIn(RectOf("Title"), titleInk), 60);
    EXPECT_TRUE(Find("TapToStart")->ActiveInHierarchy());

    // BEST and its number read against their panel whatever the sky, and so does the start prompt on
    // its own: at least the 4.5 to 1 the web's AA level asks of text.
    // (The start prompt's second line stands for the first: under the first lies the second's ink.)
    for (const auto& [text, panel] : {std::pair{"BestScoreText", "BestPanel"},
                                      {"BestLabel", "BestPanel"},
                                      {"SpaceToStartText", "TapToStart"}})
        EXPECT_GE(TextContrast(RectOf(text), RectOf(panel)), 4.5f) << text;

    // The plate's shadow on the table, to its back right: darker than the bare table beside it.
    const Vector3 plateAt = plate->GetTransform().Position();
    const Color shaded = PixelAt(plateAt + Vector3(1.5f, -0.06f, 0.3f));
    const Color bare = PixelAt(plateAt + Vector3(2.05f, -0.06f, -1.6f));
    EXPECT_GT(bare.r, bare.b + 0.2f) << "the bare table is wood";
    EXPECT_LT(Luminance(shaded), 0.8f * Luminance(bare));
    // It fades out into the table with no seam: just inside its rim the table looks as it does just
    // outside, lit the same (the shadow is drawn with the table's colour already mixed in).
    const Vector3 shadowAt = Find("Shadow")->GetTransform().Position();
    const Color inside = PixelAt(shadowAt + Vector3(0.97f * 1.35f * 1.35f, 0, 0));
    const Color outside = PixelAt(shadowAt + Vector3(1.05f * 1.35f * 1.35f, 0, 0));
    for (float d : {inside.r - outside.r, inside.g - outside.g, inside.b - outside.b})
        EXPECT_NEAR(d, 0.0f, 0.03f) << "the shadow's rim shows";

    // The tutorial's prompt, once it shows over the held first piece, reads on its panel.
    GameObject* prompt = Find("TapToDrop");
    for (int frame = 0; frame < 600 && !prompt->ActiveInHierarchy(); ++frame) runtime_->RunFrame();
    ASSERT_TRUE(prompt->ActiveInHierarchy());
    runtime_->RunFrame();
    EXPECT_GE(TextContrast(RectOf("TapToDropText"), RectOf("TapToDrop")), 4.5f);

    // After several landings the stack stands taller on screen: every landed piece is drawn, the top
    // one well above the bun.
    PlayUntil(4, 6000);
    for (int i = 0; i < 30; ++i) runtime_->RunFrame();  // the camera follows the last landing
    Save("stack.png");
    ASSERT_GE(Score(), 4);
    float top = bunAt.y;
    int landed = 0;
    for (GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (!root->Name().starts_with("Ingredient(Clone)")) continue;
        const Vector3 p = root->GetTransform().Position();
        if (p.y > 4.0f || std::abs(p.x) > 1.0f) continue;  // the piece on the mover
        ++landed;
        top = std::max(top, p.y);
        EXPECT_FALSE(IsSky(PixelAt(p))) << "a landed piece at height " << p.y << " is not drawn";
    }
    EXPECT_GE(landed, 4);
    // Once the game is under way the title is gone from the screen, and BEST still reads on the sky
    // that has drifted.
    EXPECT_FALSE(Find("Title")->ActiveInHierarchy());
    EXPECT_LT(CountIn(RectOf("Title"), titleInk), 10);
    EXPECT_GE(TextContrast(RectOf("BestScoreText"), RectOf("BestPanel")), 4.5f);
    EXPECT_GE(TextContrast(RectOf("BestLabel"), RectOf("BestPanel")), 4.5f);
    EXPECT_GT(Screen({0, top, 0}).y - Screen(bunAt).y, 3 * 0.24f * 960 / (2 * 4.2f) * 0.9f);
    EXPECT_FALSE(IsSky(PixelAt({0, top, 0})));

    // The game-over panel, the first game of the process in fresh storage.
    // No more taps: the next piece rides to the end of its path and falls off, ending the game.
    GameObject* panel = Find("GameOverPanel");
    ASSERT_NE(panel, nullptr);
    for (int frame = 0; frame < 1200 && !panel->ActiveInHierarchy(); ++frame) runtime_->RunFrame();
    ASSERT_TRUE(panel->ActiveInHierarchy());
    for (int i = 0; i < 30; ++i) runtime_->RunFrame();  // the score settles in the middle
    Save("game-over.png");

    // The first game in fresh storage beats the stored best of 0.
    EXPECT_TRUE(Find("NewBestBanner")->ActiveInHierarchy());
    EXPECT_EQ(Find("PanelBestScoreText")->GetComponent<Engine::Text>()->GetText(), std::to_string(Score()));
    // Drawn: the dark panel round the score, the red banner, and the score's white digits on the panel.
    const Engine::Rect panelBox = RectOf("GameOverPanel");
    auto dark = [](const Color& c) { return Luminance(c) < 0.08f; };
    EXPECT_GT(CountIn(panelBox, dark), static_cast<int>(panelBox.width * panelBox.height / 4 * 0.3f));
    auto red = [](const Color& c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; };
    EXPECT_GT(CountIn(RectOf("NewBestBanner"), red), 200);
    for (const auto& [text, on] : {std::pair{"PanelBestScoreText", "GameOverPanel"},
                                   {"PanelBestLabel", "GameOverPanel"},
                                   {"NewBestText", "NewBestBanner"}})
        EXPECT_GE(TextContrast(RectOf(text), RectOf(on)), 4.5f) << text;
    // Play again comes a moment later, its words readable on the button, and the sound switch under it
    // on its own pill.
    GameObject* restart = Find("RestartButton");
    for (int frame = 0; frame < 600 && !restart->ActiveInHierarchy(); ++frame) runtime_->RunFrame();
    ASSERT_TRUE(restart->ActiveInHierarchy());
    runtime_->RunFrame();
    EXPECT_GE(TextContrast(RectOf("RestartText"), RectOf("RestartButton")), 4.5f);
    GameObject* endSound = TestSupport::FindNamed(*restart, "SoundText");
    ASSERT_NE(endSound, nullptr);
    EXPECT_GE(TextContrast(endSound->GetComponent<Engine::RectTransform>()->ScreenRect(),
                           endSound->GetTransform()
                               .Parent()
                               ->GetGameObject()
                               .GetComponent<Engine::RectTransform>()
                               ->ScreenRect()),
              4.5f);
    const Engine::Rect score = RectOf("ScoreText");
    EXPECT_GT(score.Center().y, panelBox.y);
    EXPECT_LT(score.Center().y, panelBox.y + panelBox.height);
}

}  // namespace
