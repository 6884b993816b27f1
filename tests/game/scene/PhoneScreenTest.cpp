// The game scene on the screens of phones, laid out headless: what the start screen says, what covers
// the burger at the end, how large the words are, and where the pieces travel.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameBuildList.h"
#include "game/stack/TransformMover.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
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

}  // namespace
