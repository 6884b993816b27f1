#include "framework/ui/UiCanvas.h"

#include <gtest/gtest.h>

#include "framework/ui/LoadingScreen.h"
#include "framework/ui/UiController.h"
#include "platform/engine/GameObject.h"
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

}  // namespace
