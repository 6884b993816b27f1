#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/SceneLoader.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::LoadSceneMode;
using Engine::LoadSceneParameters;
using Engine::LogLevel;
using Keld::SceneLoader;

const char* const unexpectedLoad =
    "Scene load detected that wasn't initialised through SceneLoader. Some components rely on its events. "
    "Please use SceneLoader.LoadScene instead of Corvane's Stagehand";

// Does nothing itself; it gives each object one component for LoadedSceneAction to list.
class Probe : public Engine::Behaviour {};

// 0 "Game" and 1 "Other" are named; 2 has no name. Scene 1 holds an inactive root and an inactive
// child, each with a probe, beside an active one.
Engine::BuildList Scenes() {
    Engine::BuildList list;
    list.Add("Game", [](Engine::Scene&) { Engine::GameObject::Create("Root").AddComponent<Probe>(); });
    list.Add("Other", [](Engine::Scene&) {
        Engine::GameObject& active = Engine::GameObject::Create("Active");
        active.AddComponent<Probe>();
        Engine::GameObject& hiddenChild = Engine::GameObject::Create("HiddenChild", active.GetTransform());
        hiddenChild.AddComponent<Probe>();
        hiddenChild.SetActive(false);
        Engine::GameObject& hiddenRoot = Engine::GameObject::Create("HiddenRoot");
        hiddenRoot.AddComponent<Probe>();
        hiddenRoot.SetActive(false);
    });
    list.Add("", [](Engine::Scene&) { Engine::GameObject::Create("Nameless").AddComponent<Probe>(); });
    return list;
}

// The handlers capture this, so a Recorder must stay in place and alive while the actions can be
// raised.
struct Recorder {
    int beforeLoads = 0;
    int firstValid = 0;
    std::vector<std::vector<std::string>> loaded;  // object names of each LoadedSceneAction raise

    // Listening to BeforeSceneLoadAction also arms the check for direct loads, so tests that must
    // stay unarmed call SubscribeLoads instead.
    void SubscribeAll() {
        SceneLoader::BeforeSceneLoadAction.Add([this] { ++beforeLoads; });
        SubscribeLoads();
    }
    void SubscribeLoads() {
        SceneLoader::LoadedFirstValidSceneAction.Add([this] { ++firstValid; });
        SceneLoader::LoadedSceneAction.Add([this](const std::vector<Engine::Behaviour*>& components) {
            std::vector<std::string> names;
            // Keeps names instead of pointers, because the components are gone once their scene is
            // replaced.
            for (Engine::Behaviour* c : components) names.push_back(c->GetGameObject().Name());
            loaded.push_back(names);
        });
    }
};

// Runs every overload of LoadScene and LoadSceneAsync with the check armed, so a form that forgets
// to announce itself shows up both in the counter and as a logged error.
TEST(SceneLoaderTest, EveryLoadFormAnnouncesItselfAndPassesTheCheck) {
    struct Form {
        const char* label;
        std::function<void()> load;
        const char* scene;
    };
    const std::vector<Form> forms = {
        {"name, mode", [] { SceneLoader::LoadScene("Other", LoadSceneMode::Single); }, "Other"},
        {"name", [] { SceneLoader::LoadScene("Other"); }, "Other"},
        {"name, parameters",
         [] {
             EXPECT_TRUE(
                 SceneLoader::LoadScene("Other", LoadSceneParameters(LoadSceneMode::Single)).IsValid());
         },
         "Other"},
        {"index, mode", [] { SceneLoader::LoadScene(1, LoadSceneMode::Single); }, "Other"},
        {"index", [] { SceneLoader::LoadScene(1); }, "Other"},
        {"index, parameters",
         [] { EXPECT_TRUE(SceneLoader::LoadScene(1, LoadSceneParameters(LoadSceneMode::Single)).IsValid()); },
         "Other"},
        {"async index, mode",
         [] { EXPECT_NE(SceneLoader::LoadSceneAsync(1, LoadSceneMode::Single), nullptr); }, "Other"},
        {"async index", [] { EXPECT_NE(SceneLoader::LoadSceneAsync(1), nullptr); }, "Other"},
        {"async index, parameters",
         [] {
             EXPECT_NE(SceneLoader::LoadSceneAsync(1, LoadSceneParameters(LoadSceneMode::Single)), nullptr);
         },
         "Other"},
        {"async name, mode",
         [] { EXPECT_NE(SceneLoader::LoadSceneAsync("Other", LoadSceneMode::Single), nullptr); }, "Other"},
        {"async name", [] { EXPECT_NE(SceneLoader::LoadSceneAsync("Other"), nullptr); }, "Other"},
        {"async name, parameters",
         [] {
             EXPECT_NE(SceneLoader::LoadSceneAsync("Other", LoadSceneParameters(LoadSceneMode::Single)),
                       nullptr);
         },
         "Other"},
    };
    Recorder r;
    r.SubscribeAll();
    SceneLoader::EnableUnauthorizedSceneLoadErrors();
    TestSupport::LogCapture log;
    TestSupport::HeadlessEngine engine(Scenes());
    engine.Step();
    for (std::size_t i = 0; i < forms.size(); ++i) {
        // Taken before the return to "Game", so each round expects two more announcements: that
        // return and the form under test.
        const int loadsBefore = static_cast<int>(r.loaded.size());
        // Back to the game scene by a facade load, so each form below changes the active scene.
        SceneLoader::LoadScene(0);
        engine.Step();
        const int before = r.beforeLoads;
        forms[i].load();
        EXPECT_EQ(r.beforeLoads, before + 1) << forms[i].label;  // raised inside the call, before any frame
        // Several frames, so that the asynchronous forms have time to finish too.
        engine.Step(5);
        EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), forms[i].scene) << forms[i].label;
        EXPECT_EQ(static_cast<int>(r.loaded.size()), loadsBefore + 2) << forms[i].label;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(SceneLoaderTest, FirstValidSceneIsAnnouncedOncePerProcess) {
    Recorder r;
    r.SubscribeLoads();
    TestSupport::HeadlessEngine engine(Scenes());
    // Building the engine loads nothing yet; the launch scene arrives with the first step.
    EXPECT_FALSE(SceneLoader::HasLoadedValidScene());
    engine.Step();
    EXPECT_EQ(r.firstValid, 1);
    EXPECT_TRUE(SceneLoader::HasLoadedValidScene());
    SceneLoader::LoadScene(0);  // a reload of the same scene
    engine.Step();
    Engine::SceneManager::LoadScene(1);  // and a load around the facade
    engine.Step();
    EXPECT_EQ(r.firstValid, 1);
    EXPECT_TRUE(SceneLoader::HasLoadedValidScene());
    // The launch, the reload and the direct load are all announced, since the check was never
    // switched on; only the first valid scene event stays at one.
    EXPECT_EQ(r.loaded.size(), 3u);
}

TEST(SceneLoaderTest, LoadAroundTheFacadeIsAnErrorOnlyWhenSwitchedOnAndListenedTo) {
    // In this order because switching the check on cannot be undone within a process.
    struct Case {
        const char* label;
        bool errorsOn;
        bool listened;
        bool error;
    };
    const Case cases[] = {
        {"off, listened", false, true, false},
        {"on, nobody listens", true, false, false},
        {"on, listened", true, true, true},
    };
    // Only the load events are subscribed, so whether BeforeSceneLoadAction has a listener depends
    // on each case alone.
    Recorder r;
    r.SubscribeLoads();
    TestSupport::LogCapture log;
    TestSupport::HeadlessEngine engine(Scenes());
    engine.Step();
    int target = 1;
    for (const Case& c : cases) {
        // Stays 0 when the case adds no listener, and that value is then what Remove receives
        // below.
        Engine::SubscriptionId listener = 0;
        if (c.listened) listener = SceneLoader::BeforeSceneLoadAction.Add([] {});
        if (c.errorsOn) SceneLoader::EnableUnauthorizedSceneLoadErrors();
        // Errors and announcements are compared as differences, because the log and the recorder
        // run through all cases.
        const int errorsBefore = log.Count(LogLevel::Error, unexpectedLoad);
        const std::size_t announcedBefore = r.loaded.size();
        Engine::SceneManager::LoadScene(target);
        engine.Step();
        // The scene loads all the same; it is announced only when accepted.
        EXPECT_EQ(Engine::SceneManager::GetActiveScene().BuildIndex(), target) << c.label;
        EXPECT_EQ(log.Count(LogLevel::Error, unexpectedLoad) - errorsBefore, c.error ? 1 : 0) << c.label;
        EXPECT_EQ(r.loaded.size() - announcedBefore, c.error ? 0u : 1u) << c.label;
        // Removed after each case, or the listener of the first would turn the second into a
        // listened one.
        SceneLoader::BeforeSceneLoadAction.Remove(listener);
        // Alternates 1, 0, 1 so that each load really changes the active scene.
        target = 1 - target;
    }
}

TEST(SceneLoaderTest, RejectedLoadKeepsThePermissionWithdrawnUntilTheNextFacadeLoad) {
    Recorder r;
    r.SubscribeAll();
    SceneLoader::EnableUnauthorizedSceneLoadErrors();
    TestSupport::LogCapture log;
    TestSupport::HeadlessEngine engine(Scenes());
    engine.Step();
    Engine::SceneManager::LoadScene(1);
    engine.Step();
    Engine::SceneManager::LoadScene(0);
    engine.Step();
    // Both direct loads fail: rejecting the first does not hand out a permission for the second.
    EXPECT_EQ(log.Count(LogLevel::Error, unexpectedLoad), 2);
    SceneLoader::LoadScene(1);
    engine.Step();
    // Still 2, so the facade load restored the permission and added no error of its own.
    EXPECT_EQ(log.Count(LogLevel::Error, unexpectedLoad), 2);
    EXPECT_EQ(r.loaded.size(), 2u);  // the launch and the facade load
}

TEST(SceneLoaderTest, EachLoadOfOneFrameGivesItsOwnPermission) {
    Recorder r;
    r.SubscribeAll();
    SceneLoader::EnableUnauthorizedSceneLoadErrors();
    TestSupport::LogCapture log;
    TestSupport::HeadlessEngine engine(Scenes());
    engine.Step();
    // Permissions must add up. If the second call merely set a flag that was already set, the
    // first completed load would clear it and the second would be rejected.
    SceneLoader::LoadScene(1);
    SceneLoader::LoadScene(0);  // the same frame: both complete at the next one, in order
    engine.Step();
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "Game");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_EQ(r.loaded.size(), 3u);
    // Entry 0 is the launch. "Other" comes next although it is replaced within the same frame,
    // which shows that both loads completed and in call order.
    EXPECT_EQ(r.loaded[1], (std::vector<std::string>{"Active", "HiddenChild", "HiddenRoot"}));
    EXPECT_EQ(r.loaded[2], (std::vector<std::string>{"Root"}));
    // Both permissions are used up: a load around the facade is caught again.
    Engine::SceneManager::LoadScene(1);
    engine.Step();
    EXPECT_EQ(log.Count(LogLevel::Error, unexpectedLoad), 1);
    EXPECT_EQ(r.loaded.size(), 3u);
}

// Follows the permission through nameless changes in both states, first while it is given and then
// while it is withdrawn.
TEST(SceneLoaderTest, NamelessSceneRaisesNothingAndLeavesThePermissionAsItWas) {
    Recorder r;
    r.SubscribeAll();
    SceneLoader::EnableUnauthorizedSceneLoadErrors();
    TestSupport::LogCapture log;
    Engine::BuildList list;
    list.Add("", [](Engine::Scene&) {});
    list.Add("Named", [](Engine::Scene&) {});
    TestSupport::HeadlessEngine engine(std::move(list));
    engine.Step();
    EXPECT_EQ(r.firstValid, 0);
    EXPECT_FALSE(SceneLoader::HasLoadedValidScene());
    EXPECT_TRUE(r.loaded.empty());

    // Given: the nameless launch scene did not consume the permission, so a direct load still passes.
    Engine::SceneManager::LoadScene(1);
    engine.Step();
    EXPECT_EQ(log.Count(LogLevel::Error, unexpectedLoad), 0);
    EXPECT_EQ(r.firstValid, 1);
    // Withdrawn: a nameless change leaves it withdrawn, so the next named one is rejected.
    Engine::SceneManager::LoadScene(0);
    engine.Step();
    EXPECT_EQ(log.Count(LogLevel::Error, unexpectedLoad), 0);
    Engine::SceneManager::LoadScene(1);
    engine.Step();
    EXPECT_EQ(log.Count(LogLevel::Error, unexpectedLoad), 1);
    // Only the first load of "Named" was announced; the nameless changes and the rejected load add
    // nothing.
    EXPECT_EQ(r.loaded.size(), 1u);
    EXPECT_EQ(r.firstValid, 1);
}

// A permission lasts as long as the load that gave it. A load that changes no active scene (an additive
// one, one of a scene the build list does not have, one of a scene without a name) leaves none behind
// that would let a later direct load pass unreported.
TEST(SceneLoaderTest, ALoadThatChangesNoActiveSceneLeavesNoPermissionBehind) {
    struct Case {
        const char* label;
        std::function<void()> load;
    };
    const Case cases[] = {
        {"additive, by index", [] { SceneLoader::LoadScene(1, LoadSceneMode::Additive); }},
        {"additive, by name", [] { SceneLoader::LoadScene("Other", LoadSceneMode::Additive); }},
        {"additive, asynchronous", [] { SceneLoader::LoadSceneAsync(1, LoadSceneMode::Additive); }},
        {"unknown index", [] { SceneLoader::LoadScene(99); }},
        {"unknown name", [] { SceneLoader::LoadSceneAsync("Nowhere"); }},
        {"scene without a name", [] { SceneLoader::LoadScene(2); }},
    };
    Recorder r;
    r.SubscribeAll();
    SceneLoader::EnableUnauthorizedSceneLoadErrors();
    TestSupport::LogCapture log;
    TestSupport::HeadlessEngine engine(Scenes());
    engine.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.load();
        engine.Step(4);  // an asynchronous load takes a few frames
        const int errorsBefore = log.Count(LogLevel::Error, unexpectedLoad);
        Engine::SceneManager::LoadScene(Engine::SceneManager::GetActiveScene().BuildIndex() == 0 ? 1 : 0);
        engine.Step();
        EXPECT_EQ(log.Count(LogLevel::Error, unexpectedLoad) - errorsBefore, 1);
    }
    EXPECT_EQ(r.beforeLoads, 6);
    EXPECT_EQ(r.loaded.size(), 1u);  // the launch only
}

TEST(SceneLoaderTest, LoadedSceneListsComponentsOfInactiveObjectsToo) {
    Recorder r;
    r.SubscribeLoads();
    TestSupport::HeadlessEngine engine(Scenes());
    engine.Step();
    SceneLoader::LoadScene("Other");
    engine.Step();
    ASSERT_EQ(r.loaded.size(), 2u);
    EXPECT_EQ(r.loaded[0], (std::vector<std::string>{"Root"}));
    // Names come root by root with children right after their parent. "HiddenChild" and
    // "HiddenRoot" are inactive, so a search limited to active objects would return only "Active".
    EXPECT_EQ(r.loaded[1], (std::vector<std::string>{"Active", "HiddenChild", "HiddenRoot"}));
}

}  // namespace
