// The game scene on the screens of phones, laid out headless: what the start screen says, what covers
// the burger at the end, how large the words are, and where the pieces travel.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameBuildList.h"
#include "game/scene/PauseMenu.h"
#include "game/stack/TransformMover.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SceneSearch.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

/// A screen as a page sees it, in CSS pixels (a phone's CSS pixel is about 1/160 inch).
struct Shape {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
// Phones upright and on their side, from the smallest still sold to the largest, and the desktop window.
const Shape portraitPhones[] = {{412, 915}, {360, 640}, {320, 568}, {390, 844}, {430, 932}};
const Shape landscapePhones[] = {{915, 412}, {844, 390}, {640, 360}, {568, 320}};
constexpr float CssPixelsPerInch = 160.0f;

/// Lays the headless screen out as `shape` on a phone: 960 screen units tall, at the phone's density.
void ShowOn(TestSupport::HeadlessEngine& engine, const Shape& shape) {
    const float unitsPerCssPixel = 960.0f / static_cast<float>(shape.height);
    engine.Backend().SetScreenSize({static_cast<float>(shape.width) * unitsPerCssPixel, 960.0f});
    engine.Backend().SetUnitsPerMillimetre(CssPixelsPerInch / 25.4f * unitsPerCssPixel);
}

template <class T>
T* FindComponent() {
    for (GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    }
    return nullptr;
}

// A touch device is told to tap; a desktop, which has a keyboard to hand, also hears of Space.
TEST(PhoneScreenTest, TheStartScreenSpeaksOfKeysOnlyWithoutATouchScreen) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch screen" : "desktop");
        TestSupport::HeadlessEngine engine(GameBuildList());
        engine.Backend().SetPrimaryInputIsTouch(touch);
        engine.Step();
        const GameObject* space = TestSupport::FindNamed("SpaceToStartText");
        EXPECT_EQ(space != nullptr && space->ActiveInHierarchy(), !touch);
        const GameObject* tap = TestSupport::FindNamed("TapToStartText");
        ASSERT_NE(tap, nullptr);
        EXPECT_TRUE(tap->ActiveInHierarchy());
        if (touch) {
            // Alone on its panel, the prompt sits in its middle.
            const Engine::Rect text = tap->GetComponent<Engine::RectTransform>()->ScreenRect();
            const Engine::Rect panel =
                TestSupport::FindNamed("TapToStart")->GetComponent<Engine::RectTransform>()->ScreenRect();
            EXPECT_NEAR(text.Center().y, panel.Center().y, 1.0f);
        }
    }
}

// On any phone, upright or not, a piece is wholly on screen at both ends of its path: the view is wide
// enough for the path and the widest kind of piece on it.
TEST(PhoneScreenTest, PiecesStartAndEndOnScreen) {
    std::vector<Shape> shapes(std::begin(portraitPhones), std::end(portraitPhones));
    shapes.insert(shapes.end(), std::begin(landscapePhones), std::end(landscapePhones));
    shapes.push_back({540, 960});  // the desktop window
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.Name());
        TestSupport::HeadlessEngine engine(GameBuildList());
        ShowOn(engine, shape);
        engine.Step(30);
        // The widest kind: the template carries every kind's visual.
        float widest = 0.0f;
        std::vector<Engine::MeshRenderer*> renderers;
        TestSupport::FindNamed("Ingredient")->GetComponentsInChildren(renderers, true);
        for (const Engine::MeshRenderer* r : renderers) {
            if (r->GetGameObject().Name() != "ContactShadow")
                widest = std::max(widest, 0.5f * r->Bounds().Size().x);
        }
        ASSERT_GT(widest, 0.5f);
        const TransformMover* mover = FindComponent<TransformMover>();
        const Engine::Camera* camera = FindComponent<Engine::Camera>();
        ASSERT_TRUE(mover && camera);
        const Engine::Vector2 screen = Engine::Input::ScreenSize();
        for (const Engine::Transform* marker : {mover->MarkerStart(), mover->MarkerEnd()}) {
            const Vector3 at = marker->Position();
            for (const float side : {-widest, widest}) {
                const Vector3 p = camera->WorldToViewportPoint(at + Vector3(side, 0, 0), screen.x / screen.y);
                EXPECT_GE(p.x, 0.0f) << "off the left edge at x " << at.x + side;
                EXPECT_LE(p.x, 1.0f) << "off the right edge at x " << at.x + side;
            }
        }
    }
}

/// Where `object`'s renderers (its children's included) lie on the screen now (unit: screen units).
Engine::Rect OnScreen(const GameObject& object) {
    const Engine::Camera* camera = FindComponent<Engine::Camera>();
    const Engine::Vector2 screen = Engine::Input::ScreenSize();
    std::vector<Engine::MeshRenderer*> renderers;
    object.GetComponentsInChildren(renderers);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Engine::MeshRenderer* r : renderers) {
        const Engine::Bounds b = r->Bounds();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p{corner & 1 ? b.Max().x : b.Min().x, corner & 2 ? b.Max().y : b.Min().y,
                            corner & 4 ? b.Max().z : b.Min().z};
            const Vector3 s = camera->WorldToScreenPoint(p, screen.x, screen.y);
            x0 = std::min(x0, s.x);
            y0 = std::min(y0, s.y);
            x1 = std::max(x1, s.x);
            y1 = std::max(y1, s.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const Engine::Rect& r) {
    std::ostringstream text;
    text << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return text.str();
}

/// The game scene, its tutorial done, on `shape`: started by a tap, then left alone until the first
/// piece rides off its path and the game ends, and until the camera has come to rest on the plate.
struct GameOverOn {
    TestSupport::TempDirectory data;
    TestSupport::HeadlessEngine engine;

    explicit GameOverOn(const Shape& shape) : engine(GameBuildList(), Options(data)) {
        ShowOn(engine, shape);
        engine.Step();
        for (int frame = 0; frame < 120; ++frame) engine.Step();
        engine.Backend().Tap({Engine::Input::ScreenSize().x * 0.5f, 600.0f});
        GameObject* panel = TestSupport::FindNamed("GameOverPanel");
        for (int frame = 0; frame < 1200 && !panel->ActiveInHierarchy(); ++frame) engine.Step();
        EXPECT_TRUE(panel->ActiveInHierarchy()) << "the game never ended";
        engine.StepSeconds(5.0f);
    }

    static TestSupport::HeadlessEngine::Options Options(const TestSupport::TempDirectory& data) {
        std::ofstream(data.Path() / "prefs.json")
            << R"({"values":{"CompletedTutorialSaveDataKey":{"int":1}},"version":1})";
        return TestSupport::HeadlessEngine::Options::WithDataDirectory(data.Path());
    }
};

// At the end of a game the plate and the bun left on it stay in sight: nothing of the game-over
// screen (the panel, its banner, the score, Play again, the sound switch) lies over them.
TEST(PhoneScreenTest, TheGameOverScreenLeavesThePlateAndTheBaseOfTheStackInSight) {
    std::vector<Shape> shapes(std::begin(portraitPhones), std::end(portraitPhones));
    shapes.insert(shapes.end(), std::begin(landscapePhones), std::end(landscapePhones));
    shapes.push_back({540, 960});
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.Name());
        GameOverOn game(shape);
        Engine::Rect base = OnScreen(*TestSupport::FindNamed("Plate"));
        const Engine::Rect bun = OnScreen(*TestSupport::FindNamed("Ingredient"));
        base = {std::min(base.x, bun.x), std::min(base.y, bun.y),
                std::max(base.x + base.width, bun.x + bun.width) - std::min(base.x, bun.x),
                std::max(base.y + base.height, bun.y + bun.height) - std::min(base.y, bun.y)};
        int shown = 0;
        for (const char* name : {"GameOverPanel", "NewBestBanner", "ScorePanel", "RestartButton",
                                 "SoundButton", "SavePictureButton", "ShareButton"}) {
            // The sound switch of the game-over screen: the one that shows now.
            std::vector<Engine::RectTransform*> rects;
            for (GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
                root->GetComponentsInChildren(rects);
            for (const Engine::RectTransform* r : rects) {
                if (r->GetGameObject().Name() != name) continue;
                ++shown;
                EXPECT_FALSE(Overlap(r->ScreenRect(), base))
                    << name << " " << Describe(r->ScreenRect()) << " lies over the plate " << Describe(base);
            }
        }
        EXPECT_GE(shown, 4);
    }
}

// Words stay readable at every size a phone has, upright or on its side: at least 12 CSS pixels tall
// (on a phone on its side the screen's 960 units are only 320 to 412 CSS pixels). And a sound switch
// that grows to a thumb's height stays a pill, not a square.
TEST(PhoneScreenTest, WordsStayAtLeastTwelveCssPixelsAndTheSoundSwitchStaysAPill) {
    std::vector<Shape> shapes(std::begin(portraitPhones), std::end(portraitPhones));
    shapes.insert(shapes.end(), std::begin(landscapePhones), std::end(landscapePhones));
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.Name());
        TestSupport::HeadlessEngine engine(GameBuildList());
        engine.Backend().SetPrimaryInputIsTouch(true);
        ShowOn(engine, shape);
        engine.Step();
        GameObject& pause = PauseMenu::Create().GetGameObject();
        // Every screen at once: the start screen, the tutorial's prompt, the end of a game, the pause menu.
        for (const char* name : {"Title", "TapToStart", "TapToDrop", "GameOverPanel", "RestartButton"})
            TestSupport::FindNamed(name)->SetActive(true);
        TestSupport::FindNamed(pause, "Canvas(Pause)")->SetActive(true);
        engine.Step(2);
        const float cssPerUnit = static_cast<float>(shape.height) / 960.0f;
        std::vector<Engine::Text*> texts;
        for (GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
            root->GetComponentsInChildren(texts);
        pause.GetComponentsInChildren(texts);
        int checked = 0;
        for (const Engine::Text* text : texts) {
            if (text->GetText().empty()) continue;
            const auto* rect = text->GetGameObject().GetComponent<Engine::RectTransform>();
            const float css = static_cast<float>(text->FontSize()) * rect->ScreenScale().y * cssPerUnit;
            EXPECT_GE(css, 12.0f) << text->GetGameObject().Name() << " \"" << text->GetText() << "\"";
            ++checked;
        }
        EXPECT_GE(checked, 12);
        std::vector<Engine::RectTransform*> rects;
        for (GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
            root->GetComponentsInChildren(rects);
        pause.GetComponentsInChildren(rects);
        int switches = 0;
        for (const Engine::RectTransform* rect : rects) {
            if (rect->GetGameObject().Name() != "SoundButton") continue;
            ++switches;
            const Engine::Rect r = rect->ScreenRect();
            EXPECT_GE(r.width, 2.5f * r.height) << "a sound switch " << Describe(r) << " is no pill";
        }
        EXPECT_EQ(switches, 3);
    }
}

// One look for one control: the pause menu's sound switch is the game's dark pill with the same words,
// "Sound on" or "Sound off", and its other buttons are pills as every button of the game is.
TEST(PhoneScreenTest, EverySoundSwitchLooksAndReadsAlikeAndEveryButtonIsAPill) {
    TestSupport::HeadlessEngine engine(GameBuildList());
    engine.Step();
    PauseMenu& menu = PauseMenu::Create();
    menu.Open();
    engine.Step();
    std::vector<Engine::Image*> images;
    for (GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
        root->GetComponentsInChildren(images, true);
    menu.GetGameObject().GetComponentsInChildren(images, true);
    std::vector<const Engine::Image*> switches;
    for (const Engine::Image* image : images) {
        const GameObject& o = image->GetGameObject();
        if (!o.GetComponent<Engine::Button>()) continue;
        const Engine::Vector2 size = o.GetComponent<Engine::RectTransform>()->SizeDelta();
        EXPECT_GE(image->CornerRadius(), 0.5f * size.y) << o.Name() << " is not a pill";
        if (o.Name() == "SoundButton") switches.push_back(image);
    }
    ASSERT_EQ(switches.size(), 3u);
    auto label = [](const Engine::Image* pill) {
        return TestSupport::FindNamed(const_cast<GameObject&>(pill->GetGameObject()), "SoundText");
    };
    for (const bool on : {true, false}) {
        for (const Engine::Image* pill : switches) {
            EXPECT_EQ(pill->GetColor(), switches[0]->GetColor());
            ASSERT_NE(label(pill), nullptr) << "a sound switch without its words";
            const Engine::Text* words = label(pill)->GetComponent<Engine::Text>();
            EXPECT_EQ(words->GetText(), on ? "Sound on" : "Sound off");
            EXPECT_EQ(words->GetColor(), label(switches[0])->GetComponent<Engine::Text>()->GetColor());
        }
        menu.ToggleSound();
    }
}

}  // namespace
