/*
 * Checks how UiController turns a template into the one live canvas of a kind. Templates are
 * registered under "Keld/" plus the class name; the first request copies one into the persistent
 * scene, where the copy carries "(Clone)" after its name, and later requests are answered from
 * that copy. The tests watch this from two sides: `panelsWoken` counts the panels that woke, and
 * `PersistentCopies` counts the copies that exist. Each test steps its engine once before its
 * first request, so that a scene is running by then.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/ui/LoadingScreen.h"
#include "framework/ui/LoadingScreenController.h"
#include "framework/ui/UiController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessStateReset.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/HeadlessEngine.h"

namespace UiFixture {

// Shared by every `Panel` in the process, whichever template it came from, so the exact counts
// below hold only if it starts each test at zero.
inline int panelsWoken = 0;

class Panel : public Keld::UI::UiCanvas {
public:
    Panel() = default;
    Panel(const Panel&) = default;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    // A count of one after a request means that the copy woke and the template it was made from
    // did not.
    void Awake() override { ++panelsWoken; }
};

class OtherPanel : public Keld::UI::UiCanvas {
public:
    OtherPanel() = default;
    OtherPanel(const OtherPanel&) = default;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

// Its template carries an OtherPanel on its root.
class MislabelledPanel : public Keld::UI::UiCanvas {};
// Its template carries its canvas on a child only.
class NestedPanel : public Keld::UI::UiCanvas {};
// No template until the test registers one.
class AbsentPanel : public Keld::UI::UiCanvas {
public:
    AbsentPanel() = default;
    AbsentPanel(const AbsentPanel&) = default;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

// Each test starts with no panel woken and, as the missing-template test expects, no AbsentPanel template.
const Engine::ProcessStateReset resetForTests{[] {
    panelsWoken = 0;
    Engine::Resources::RegisterTemplate("Keld/AbsentPanel", nullptr);
}};

// The initialiser runs with the program's other statics, before the tests; the value only gives
// these calls a place to run. They are made once, so the three templates must stay registered from
// one test's engine to the next.
const bool registered = [] {
    Engine::Resources::RegisterTemplate("Keld/Panel",
                                        [](Engine::GameObject& root) { root.AddComponent<Panel>(); });
    Engine::Resources::RegisterTemplate("Keld/MislabelledPanel",
                                        [](Engine::GameObject& root) { root.AddComponent<OtherPanel>(); });
    Engine::Resources::RegisterTemplate("Keld/NestedPanel", [](Engine::GameObject& root) {
        Engine::GameObject::Create("Child", root.GetTransform()).AddComponent<Panel>();
    });
    return true;
}();

}  // namespace UiFixture

namespace {

using namespace UiFixture;
using Keld::UI::LoadingScreen;
using Keld::UI::UiController;

// The order matters: "Game" is index 0, where the engine starts, and "Other" is index 1, which a
// test loads by number to leave "Game".
Engine::BuildList TwoScenes() {
    Engine::BuildList list;
    list.Add("Game", [](Engine::Scene&) { Engine::GameObject::Create("Thing"); });
    list.Add("Other", [](Engine::Scene&) {});
    return list;
}

// Roots of the persistent scene named `name`.
int PersistentCopies(const std::string& name) {
    int n = 0;
    // The persistent scene is reached through an object in it, so a probe is moved there first.
    // The probe is then a root as well: asking for "Probe" would count it too.
    Engine::GameObject& probe = Engine::GameObject::Create("Probe");
    Engine::DontDestroyOnLoad(probe);
    for (Engine::GameObject* root : probe.GetScene().GetRootGameObjects()) {
        if (root->Name() == name) ++n;
    }
    Engine::Destroy(probe);
    return n;
}

// Pointer, active state and wake count are checked together across the load: a canvas destroyed
// and made anew would raise the count to 2.
TEST(UiControllerTest, OneInstancePerKindKeptAcrossSceneLoads) {
    TestSupport::HeadlessEngine engine(TwoScenes());
    engine.Step();
    Panel* first = UiController::GetUiCanvas<Panel>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UiController::GetUiCanvas<Panel>(), first);
    EXPECT_EQ(panelsWoken, 1);
    EXPECT_EQ(PersistentCopies("Panel(Clone)"), 1);

    Engine::SceneManager::LoadScene(1);
    engine.Step(2);
    EXPECT_EQ(UiController::GetUiCanvas<Panel>(), first);
    EXPECT_TRUE(first->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(panelsWoken, 1);

    UiController::Initialize();  // a second call keeps the registry
    EXPECT_EQ(UiController::GetUiCanvas<Panel>(), first);
    EXPECT_EQ(panelsWoken, 1);
}

TEST(UiControllerTest, MissingTemplateIsAnErrorAndIsLookedForAgain) {
    TestSupport::HeadlessEngine engine(TwoScenes());
    engine.Step();
    // Caught by hand because the text matters too: `std::invalid_argument` is also a
    // `std::logic_error`, so the type alone would not tell this failure from a canvas of the wrong
    // kind.
    try {
        UiController::GetUiCanvas<AbsentPanel>();
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "UI object not found: AbsentPanel. Create one through Keld/UI/UICanvases menu");
    }
    // The failure registered nothing, so once a template exists it is found.
    Engine::Resources::RegisterTemplate("Keld/AbsentPanel",
                                        [](Engine::GameObject& root) { root.AddComponent<AbsentPanel>(); });
    EXPECT_NE(UiController::GetUiCanvas<AbsentPanel>(), nullptr);
}

// Unlike a missing template, this failure leaves its copy behind. The second request meets that
// copy and throws again; the count of 1 rules out a fresh copy per attempt.
TEST(UiControllerTest, CanvasOfAnotherKindStaysRegisteredAndFailsEveryTime) {
    TestSupport::HeadlessEngine engine(TwoScenes());
    engine.Step();
    EXPECT_THROW(UiController::GetUiCanvas<MislabelledPanel>(), std::invalid_argument);
    EXPECT_THROW(UiController::GetUiCanvas<MislabelledPanel>(), std::invalid_argument);
    EXPECT_EQ(PersistentCopies("MislabelledPanel(Clone)"), 1);
}

// Only the root is searched. The `Panel` on the child is not reported as a canvas of another kind,
// so the answer is null instead of an exception, and the single copy is kept for the second
// request.
TEST(UiControllerTest, RootWithoutCanvasGivesNoneOnEveryRequest) {
    TestSupport::HeadlessEngine engine(TwoScenes());
    engine.Step();
    EXPECT_EQ(UiController::GetUiCanvas<NestedPanel>(), nullptr);
    EXPECT_EQ(UiController::GetUiCanvas<NestedPanel>(), nullptr);
    EXPECT_EQ(PersistentCopies("NestedPanel(Clone)"), 1);
}

TEST(UiControllerTest, LoadingScreenShowsAndHidesOnlyItsScreenObject) {
    TestSupport::HeadlessEngine engine(TwoScenes());
    engine.Step();
    LoadingScreen* screen = UiController::GetUiCanvas<LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    Engine::GameObject* screenObject = screen->ScreenObject();
    ASSERT_NE(screenObject, nullptr);
    // The copy's own screen object, not the template's.
    EXPECT_EQ(screenObject->Parent(), &screen->GetGameObject());
    EXPECT_FALSE(screenObject->ActiveSelf());  // saved hidden

    // `Display` acts on the registered copy, so the pointer fetched earlier shows the change.
    LoadingScreenController::Display(true);
    EXPECT_TRUE(screenObject->ActiveInHierarchy());
    LoadingScreenController::Display(false);
    EXPECT_FALSE(screenObject->ActiveSelf());
    // Hiding switches off the child alone; the canvas root stays active and still answers
    // requests.
    EXPECT_TRUE(screen->GetGameObject().ActiveSelf());
    EXPECT_EQ(UiController::GetUiCanvas<LoadingScreen>(), screen);
}

// A canvas destroyed by other code is not handed out dead: the next request makes the one instance anew,
// so the loading screen shows again rather than going silent.
TEST(UiControllerTest, ADestroyedLoadingScreenIsFetchedAgain) {
    TestSupport::HeadlessEngine engine(TwoScenes());
    engine.Step();
    // Called once before the destroy, so that the controller has already worked with the first
    // instance when that one goes away.
    LoadingScreenController::Display(false);
    LoadingScreen* first = UiController::GetUiCanvas<LoadingScreen>();
    ASSERT_NE(first, nullptr);
    Engine::Destroy(first->GetGameObject());
    engine.Step();
    EXPECT_EQ(PersistentCopies("LoadingScreen(Clone)"), 0);

    LoadingScreenController::Display(true);
    // No step lies between: the new copy exists as soon as `Display` returns.
    EXPECT_EQ(PersistentCopies("LoadingScreen(Clone)"), 1);
    LoadingScreen* again = UiController::GetUiCanvas<LoadingScreen>();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->ScreenObject(), nullptr);
    EXPECT_TRUE(again->ScreenObject()->ActiveInHierarchy());
    EXPECT_EQ(UiController::GetUiCanvas<LoadingScreen>(), again);
}

}  // namespace
