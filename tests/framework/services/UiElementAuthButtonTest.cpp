/*
 * Drives a sign-in provider button through simulated taps in a headless scene. A tap on the screen
 * reaches the engine's button, whose click listener calls the auth component, which then tells its
 * own subscribers. Setup gives the component an id and puts a sprite on the icon, an image in a
 * child object. Each test builds the scene and steps one frame before looking anything up.
 */
#include <gtest/gtest.h>

#include "framework/services/AuthComponentMeta.h"
#include "framework/services/UiElementAuthButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Keld::OnlineServices::UiElementAuthButton;

constexpr Engine::Vector2 Centre{270, 480};  // of the default 540 x 960 screen: the button's default box

// A canvas with one provider button in the middle of the screen; its icon is a child image, and the
// button's press is wired to OnButtonPressed as a scene would wire it.
Engine::BuildList ButtonScene() {
    Engine::BuildList list;
    // The creation order matters to the finders below: the canvas is the scene's first root, and
    // the icon is the button's first child.
    list.Add("SignIn", [](Engine::Scene&) {
        Engine::GameObject& canvas = Engine::GameObject::Create("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        canvas.AddComponent<Engine::RectTransform>();
        Engine::GameObject& buttonObject = Engine::GameObject::Create("AuthButton", canvas.GetTransform());
        buttonObject.AddComponent<Engine::RectTransform>();
        buttonObject.AddComponent<Engine::Image>();
        auto& button = buttonObject.AddComponent<Engine::Button>();
        Engine::GameObject& iconObject = Engine::GameObject::Create("Icon", buttonObject.GetTransform());
        iconObject.AddComponent<Engine::RectTransform>();
        auto& icon = iconObject.AddComponent<Engine::Image>(Engine::Color::White(), false);
        // The component gets a reference to the icon in the child, which is what the copy test
        // later depends on.
        auto& auth = buttonObject.AddComponent<UiElementAuthButton>(Engine::Ref<Engine::Image>(icon));
        button.OnClick.AddListener(auth, &UiElementAuthButton::OnButtonPressed);
    });
    return list;
}

// The result is dereferenced unchecked, so the scene must already be running. A missing root
// throws from at().
UiElementAuthButton& FindButton() {
    Engine::GameObject* canvas = Engine::SceneManager::GetActiveScene().GetRootGameObjects().at(0);
    return *canvas->GetComponentInChildren<UiElementAuthButton>(true);
}

// Goes through the hierarchy and not through the component, so tests see the image on screen and
// not what the component believes it holds.
Engine::Image& FindIcon() {
    return *FindButton().GetGameObject().ChildAt(0).GetComponent<Engine::Image>();
}

}  // namespace

TEST(UiElementAuthButtonTest, APressReachesEverySubscriberWithTheButtonAndWithoutOneDoesNothing) {
    TestSupport::HeadlessEngine engine(ButtonScene());
    engine.Step(1);
    UiElementAuthButton& auth = FindButton();

    engine.Backend().Tap(Centre);
    engine.Step(3);  // no subscriber yet: nothing to tell, nothing fails

    std::vector<UiElementAuthButton*> pressed;
    // Addresses are recorded so that the test can tell which button was reported, not just that
    // one was.
    auth.ButtonPressedAction.Add([&](UiElementAuthButton& b) { pressed.push_back(&b); });
    engine.Backend().Tap(Centre);
    engine.Step(3);
    // Exactly one entry also shows that the earlier tap was not kept and delivered late. The check
    // is fatal because the next line indexes the vector.
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], &auth);
}

// Setup may be called again on a live button, for instance when the list of providers is filled
// anew.
TEST(UiElementAuthButtonTest, SetupReplacesTheIdAndTheIconAndRepeatingItChangesNothing) {
    TestSupport::HeadlessEngine engine(ButtonScene());
    engine.Step(1);
    UiElementAuthButton& auth = FindButton();
    // 0 is the id before any Setup, so the 3 below is a real change.
    EXPECT_EQ(auth.AuthId(), 0);

    Keld::OnlineServices::AuthComponentMeta google("Google",
                                                   std::make_shared<const Engine::Sprite>("google", 8, 8));
    google.SetId(3);
    Keld::OnlineServices::AuthComponentMeta apple("Apple", std::make_shared<const Engine::Sprite>("apple"));
    apple.SetId(7);

    auth.Setup(google.Id(), google.Sprite, google.DisplayName, false);
    EXPECT_EQ(auth.AuthId(), 3);
    EXPECT_EQ(FindIcon().GetSprite(), google.Sprite);
    auth.Setup(apple.Id(), apple.Sprite, apple.DisplayName, true);
    EXPECT_EQ(auth.AuthId(), 7);
    EXPECT_EQ(FindIcon().GetSprite(), apple.Sprite);
    // The same arguments once more: the id and the icon must stay as they are.
    auth.Setup(apple.Id(), apple.Sprite, apple.DisplayName, true);
    EXPECT_EQ(auth.AuthId(), 7);
    EXPECT_EQ(FindIcon().GetSprite(), apple.Sprite);
}

TEST(UiElementAuthButtonTest, DisplayFalseHidesTheWholeButtonAndItTakesNoPresses) {
    TestSupport::HeadlessEngine engine(ButtonScene());
    engine.Step(1);
    UiElementAuthButton& auth = FindButton();
    int presses = 0;
    auth.ButtonPressedAction.Add([&](UiElementAuthButton&) { ++presses; });

    auth.Display(false);
    EXPECT_FALSE(auth.GetGameObject().ActiveInHierarchy());
    // The icon is checked separately because it is a child object and is hidden only through its
    // parent.
    EXPECT_FALSE(FindIcon().GetGameObject().ActiveInHierarchy());
    engine.Backend().Tap(Centre);
    engine.Step(3);
    // The subscriber was added before hiding, so a count of 0 means the tap was not taken.
    EXPECT_EQ(presses, 0);

    auth.Display(true);
    engine.Backend().Tap(Centre);
    engine.Step(3);
    // Showing the button again is enough: the click wiring and the subscription both survive being
    // hidden.
    EXPECT_EQ(presses, 1);
}

// A copied component must refer to the icon in its own copied child. If it still held the
// original's reference, setting up the copy would change the picture on the original.
TEST(UiElementAuthButtonTest, ACopyShowsItsIconInItsOwnChild) {
    TestSupport::HeadlessEngine engine(ButtonScene());
    engine.Step(1);
    UiElementAuthButton& original = FindButton();
    Engine::GameObject& copyObject = Engine::Instantiate(original.GetGameObject());
    auto& copy = *copyObject.GetComponent<UiElementAuthButton>();
    auto sprite = std::make_shared<const Engine::Sprite>("copy");
    copy.Setup(1, sprite, "Copy", false);
    EXPECT_EQ(copyObject.ChildAt(0).GetComponent<Engine::Image>()->GetSprite(), sprite);
    // The original was never set up, so its icon must still have no sprite.
    EXPECT_EQ(FindIcon().GetSprite(), nullptr);
}
