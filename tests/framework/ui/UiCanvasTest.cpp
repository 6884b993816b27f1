/*
 * Checks that a UI canvas component finds the engine canvas on its own object afresh when the old
 * one is gone, and that a shown loading screen is what a raycast hits first. Each test starts its
 * own one-scene headless engine and steps it before creating or requesting objects. Frames are
 * then stepped between a change and the check that depends on it, except for showing and hiding
 * the loading screen, which must take effect at once.
 */
#include <gtest/gtest.h>

#include "framework/ui/LoadingScreen.h"
#include "framework/ui/UiCanvas.h"
#include "framework/ui/UiController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/HeadlessEngine.h"

namespace {

class Overlay : public Keld::UI::UiCanvas {};

Engine::BuildList OneScene() {
    Engine::BuildList list;
    list.Add("Game", [](Engine::Scene&) {});
    return list;
}

TEST(UiCanvasTest, CanvasIsLookedUpAgainOnceTheCachedOneIsGone) {
    TestSupport::HeadlessEngine engine(OneScene());
    engine.Step();
    Engine::GameObject& object = Engine::GameObject::Create("Overlay");
    Overlay& overlay = object.AddComponent<Overlay>();
    EXPECT_EQ(overlay.Canvas(), nullptr);

    Engine::Canvas& first = object.AddComponent<Engine::Canvas>();
    EXPECT_EQ(overlay.Canvas(), &first);
    Engine::Destroy(first);
    engine.Step();
    EXPECT_EQ(overlay.Canvas(), nullptr);

    // A null answer must not stick either: the lookup has just returned null and now has to find
    // the new canvas.
    Engine::Canvas& second = object.AddComponent<Engine::Canvas>(5);
    EXPECT_EQ(overlay.Canvas(), &second);
}

TEST(UiCanvasTest, LoadingScreenTemplateIsAFullScreenCanvas) {
    TestSupport::HeadlessEngine engine(OneScene());
    engine.Step();
    Keld::UI::LoadingScreen* screen = Keld::UI::UiController::GetUiCanvas<Keld::UI::LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Canvas(), nullptr);
    EXPECT_EQ(&screen->Canvas()->GetGameObject(), &screen->GetGameObject());
    EXPECT_TRUE(screen->Canvas()->IsRootCanvas());
}

TEST(UiCanvasTest, AShownLoadingScreenLiesAboveEveryOtherCanvas) {
    // The placeholder advert sits at the loading screen's own order, 1000, and an overlay enabled later
    // wins such a tie; a canvas may also sit higher.
    TestSupport::HeadlessEngine engine(OneScene());
    engine.Step();
    Keld::UI::LoadingScreen* screen = Keld::UI::UiController::GetUiCanvas<Keld::UI::LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    // 1000 ties with the loading screen and 1001 outranks it, so winning both needs more than a
    // fixed order of 1000.
    for (const int otherOrder : {1000, 1001}) {
        SCOPED_TRACE(otherOrder);
        Engine::GameObject& other = Engine::GameObject::Create("Other overlay");
        other.AddComponent<Engine::Canvas>(otherOrder);
        Engine::GameObject& cover = Engine::GameObject::Create("Cover", other.GetTransform());
        // Stretched over its parent so that the screen centre, where the raycast is made, lies
        // inside it.
        cover.AddComponent<Engine::RectTransform>(Engine::RectTransform::Layout::Stretch());
        cover.AddComponent<Engine::Image>();
        engine.Step();

        const Engine::Vector2 centre = Engine::Input::ScreenSize() * 0.5f;
        screen->Display(true);
        const Engine::Graphic* hit = Engine::EventSystem::Current().Raycast(centre);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(&hit->GetGameObject(), screen->ScreenObject());
        screen->Display(false);
        // Hitting the cover once the screen is hidden proves that it was a real competitor for the
        // first raycast.
        hit = Engine::EventSystem::Current().Raycast(centre);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(&hit->GetGameObject(), &cover);
        // Removed before the next pass, so the 1001 case does not also meet the 1000 canvas.
        Engine::Destroy(other);
        engine.Step();
    }
}

}  // namespace
