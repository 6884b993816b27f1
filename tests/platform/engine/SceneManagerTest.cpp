// Loading scenes: single and additive, the active-scene notification, asynchronous loads, unknown scenes,
// unnamed scenes and the persistent scene.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/detail/RuntimeState.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::GameObject;
using Engine::LoadSceneMode;
using Engine::Ref;
using Engine::Scene;
using Engine::SceneManager;

// The counts are reached through a Ref, so a test can tell a destroyed component (the Ref tests
// false) from a living one that was updated or torn down a number of times.
class Counter : public Engine::Behaviour {
public:
    int updates = 0;
    int destroyed = 0;

protected:
    void Update() override { ++updates; }
    void OnDestroy() override { ++destroyed; }
};

// The order of the Add calls sets the build index: First is 0, Second is 1 and the unnamed scene
// is 2, and tests that load by number rely on it. Each loader ignores the scene it is given and
// just creates an object, so finding that object among the scene's roots also shows that creation
// during a load goes to the scene being loaded.
Engine::BuildList ThreeScenes() {
    Engine::BuildList list;
    list.Add("First", [](Scene&) { GameObject::Create("first-object"); });
    list.Add("Second", [](Scene&) { GameObject::Create("second-object"); });
    list.Add("", [](Scene&) { GameObject::Create("unnamed-object"); });
    return list;
}

// The names are copied out in root order, so the result stays usable after a later step destroys
// the objects.
std::vector<std::string> RootNames(Scene scene) {
    std::vector<std::string> names;
    for (GameObject* o : scene.GetRootGameObjects()) names.push_back(o->Name());
    return names;
}

// The engine is built but not stepped here, so each test starts before any scene of the build list
// is loaded and takes the first Step itself.
class SceneManagerTest : public testing::Test {
protected:
    TestSupport::HeadlessEngine engine{ThreeScenes()};
    std::vector<std::pair<std::string, std::string>> changes;

    // Subscribing before the first Step makes the change from the placeholder to First entry 0 of
    // the list, so a test that loads nothing else ends with a size of 1. Names are stored instead
    // of handles because a handle stops telling its name once its scene's record is dropped.
    void SetUp() override {
        SceneManager::ActiveSceneChanged().Add(
            [this](Scene previous, Scene next) { changes.emplace_back(previous.Name(), next.Name()); });
    }
};

// Between construction and the first Step a scene with an empty name is active, which is why the
// single recorded change starts from "".
TEST_F(SceneManagerTest, FirstSceneLoadsOnTheFirstFrameReplacingTheUnnamedPlaceholder) {
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "");
    engine.Step(1);
    const Scene active = SceneManager::GetActiveScene();
    EXPECT_EQ(active.Name(), "First");
    EXPECT_EQ(active.BuildIndex(), 0);
    EXPECT_TRUE(active.IsLoaded());
    EXPECT_THAT(RootNames(active), testing::ElementsAre("first-object"));
    EXPECT_THAT(changes, testing::ElementsAre(std::pair<std::string, std::string>{"", "First"}));
}

TEST_F(SceneManagerTest, SingleLoadCompletesNextFrameAndUnloadsTheOthers) {
    engine.Step(1);
    const Scene first = SceneManager::GetActiveScene();
    // The object is created while First is active and so belongs to it. That makes the Ref a probe
    // for the unload: it must test false once Second has replaced First.
    Ref<Counter> counter = GameObject::Create("extra").AddComponent<Counter>();
    SceneManager::LoadScene("Second");
    EXPECT_EQ(SceneManager::GetActiveScene(), first);  // not yet
    engine.Step(1);
    EXPECT_FALSE(counter);  // went with its scene
    EXPECT_FALSE(first.IsLoaded());
    EXPECT_EQ(first.Name(), "First");  // old handles still tell their name
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Second");
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    // Entry 0 is the start-up change to First, so this load's own change is entry 1.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1], (std::pair<std::string, std::string>{"First", "Second"}));
}

// A game reloads its scene for every game, for as long as it runs: the engine keeps the records of only
// the latest unloaded scenes, so memory after thousands of loads is what it is after a few. The handle of
// a scene unloaded just now still tells its name; a long-gone one answers as no scene at all.
TEST_F(SceneManagerTest, ReloadingForeverKeepsABoundedNumberOfSceneRecords) {
    engine.Step(1);
    const Scene firstOfAll = SceneManager::GetActiveScene();
    std::size_t recordsAfterAFew = 0;
    for (int load = 1; load <= 2000; ++load) {
        const Scene previous = SceneManager::GetActiveScene();
        // Odd loads open Second and even loads open First. At load 1 the previous scene is First,
        // at load 2 it is Second, and after load 2000 First is active again.
        SceneManager::LoadScene(load % 2);
        engine.Step(1);
        EXPECT_EQ(previous.Name(), load % 2 ? "First" : "Second") << load;
        EXPECT_FALSE(previous.IsLoaded());
        // The sample is taken late enough for the number of records to have settled, and at an
        // even load, so that it matches the state after load 2000. The records are internal to the
        // runtime, hence the detour through RuntimeAccess.
        if (load == 100) recordsAfterAFew = Engine::Detail::RuntimeAccess::Of(engine.Runtime()).scenes.size();
    }
    EXPECT_EQ(Engine::Detail::RuntimeAccess::Of(engine.Runtime()).scenes.size(), recordsAfterAFew);
    // Equal counts alone would not show that records are dropped early; without dropping, 100
    // loads would leave more than 100 of them.
    EXPECT_LT(recordsAfterAFew, 100u);
    EXPECT_EQ(firstOfAll.Name(), "");
    EXPECT_EQ(firstOfAll.BuildIndex(), -1);
    EXPECT_FALSE(firstOfAll.IsLoaded());
    EXPECT_EQ(firstOfAll.RootCount(), 0u);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "First");
    EXPECT_EQ(RootNames(SceneManager::GetActiveScene()), std::vector<std::string>{"first-object"});
}

// This overload returns a handle at once: it already tells the scene's name, but IsLoaded turns
// true only with the next Step. The one recorded change is the start-up one, so the additive load
// added none.
TEST_F(SceneManagerTest, AdditiveLoadKeepsTheActiveSceneAndRaisesNoChange) {
    engine.Step(1);
    const Scene loaded = SceneManager::LoadScene(1, Engine::LoadSceneParameters(LoadSceneMode::Additive));
    EXPECT_EQ(loaded.Name(), "Second");
    EXPECT_FALSE(loaded.IsLoaded());
    engine.Step(1);
    EXPECT_TRUE(loaded.IsLoaded());
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "First");
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(SceneManagerTest, UnnamedSceneLoadsByIndexOnly) {
    engine.Step(1);
    TestSupport::LogCapture log;
    // An empty name must not match scene 2, although that scene's name is empty too. The lookup
    // fails with an error and leaves the active scene alone.
    SceneManager::LoadScene(std::string_view(""));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "couldn't be loaded"), 1);
    SceneManager::LoadScene(2);
    engine.Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "");
    // The placeholder before the first frame is also called "", so the name alone proves little;
    // the root object shows that scene 2 itself was loaded.
    EXPECT_THAT(RootNames(SceneManager::GetActiveScene()), testing::ElementsAre("unnamed-object"));
}

TEST(UnnamedFirstSceneTest, AnUnnamedSceneActiveBeforeAnyNamedOneIsWarnedOfOnceWithItsIndex) {
    const std::string warning =
        "The active scene (build index 0) has no name: start-up work that waits for the first named scene "
        "does not run until a named scene becomes active";
    // Traced by case: the first warns at scene 0 and stays silent for scene 1, loaded twice; the
    // second warns at scene 0 and not again when unnamed scene 2 follows a named one; the third
    // never warns, because a named scene came first.
    const struct {
        const char* name;
        std::vector<std::string> sceneNames;  // scene 0 loads at launch, then 1, 1 again and 2
        int warnings;
    } cases[] = {
        {"unnamed until the last", {"", "", "Named"}, 1},
        {"unnamed, then named, then unnamed", {"", "Named", ""}, 1},
        {"named from the start", {"Start", "", ""}, 0},
    };
    for (const auto& c : cases) {
        Engine::BuildList list;
        for (const std::string& n : c.sceneNames) list.Add(n, [](Scene&) {});
        // The capture starts before the engine is built, so nothing logged from construction
        // onwards escapes the count.
        TestSupport::LogCapture log;
        TestSupport::HeadlessEngine engine(std::move(list));
        engine.Step(1);
        for (int index : {1, 1, 2}) {
            SceneManager::LoadScene(index);
            engine.Step(1);
        }
        EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 2) << c.name;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "has no name"), c.warnings) << c.name;
        // The short text counts every warning of this kind and the full text only those for build
        // index 0. Equal counts therefore rule out a warning about scene 1 or 2.
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, warning), c.warnings) << c.name;
    }
}

TEST_F(SceneManagerTest, AsyncLoadCompletesAfterAFewFramesWithRisingProgress) {
    engine.Step(1);
    auto op = SceneManager::LoadSceneAsync("Second", LoadSceneMode::Single);
    ASSERT_NE(op, nullptr);
    bool completed = false;
    op->Completed.Add([&](Engine::AsyncOperation& o) { completed = o.IsDone(); });
    float lastProgress = op->Progress();
    int frames = 0;
    // The limit of 10 frames turns a load that never finishes into a failed expectation instead of
    // a hang. Progress may stand still between frames but must not fall, and more than one frame
    // must pass, which sets this apart from a plain load.
    while (!op->IsDone() && frames < 10) {
        engine.Step(1);
        ++frames;
        EXPECT_GE(op->Progress(), lastProgress);
        lastProgress = op->Progress();
    }
    EXPECT_GT(frames, 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Second");
}

// Each of the five calls must log exactly one error: an index past the end, a negative one, an
// unknown name, the same name loaded asynchronously (which returns null) and the overload that
// returns a handle (which is then invalid). The two steps afterwards would reveal a load that had
// been queued in spite of the error.
TEST_F(SceneManagerTest, UnknownScenesAreLoggedAndNothingLoads) {
    engine.Step(1);
    TestSupport::LogCapture log;
    SceneManager::LoadScene(7);
    SceneManager::LoadScene(-1);
    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_FALSE(SceneManager::LoadScene(9, Engine::LoadSceneParameters()).IsValid());
    engine.Step(2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 5);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "First");
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveSingleLoadsAndKeepUpdatingLast) {
    engine.Step(1);
    GameObject& keeper = GameObject::Create("keeper");
    Ref<Counter> counter = keeper.AddComponent<Counter>();
    Engine::DontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper.GetScene().Name(), "DontDestroyOnLoad");
    SceneManager::LoadScene(1);
    engine.Step(1);
    SceneManager::LoadScene(0);
    engine.Step(1);
    ASSERT_TRUE(counter);
    // The component was added after the first Step, and the two steps since then each carried out
    // a scene load, so a load costs a persistent object no update and gives it no extra one.
    EXPECT_EQ(counter->updates, 2);  // one per frame since it was added
    EXPECT_EQ(counter->destroyed, 0);
    EXPECT_EQ(SceneManager::SceneCount(), 1);  // the persistent scene is not counted
}

// A refused child is left where it was: still in the active scene, with one warning logged.
TEST_F(SceneManagerTest, DontDestroyOnLoadRefusesChildObjects) {
    engine.Step(1);
    TestSupport::LogCapture log;
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", parent.GetTransform());
    Engine::DontDestroyOnLoad(child);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "DontDestroyOnLoad"), 1);
    EXPECT_EQ(child.GetScene(), SceneManager::GetActiveScene());
}

// The fixture's own subscriber was added before the throwing one and the counter after it, so the
// two final checks cover listeners on both sides of the exception.
TEST_F(SceneManagerTest, ExceptionInAnActiveSceneSubscriberIsLoggedAndOthersStillRun) {
    TestSupport::LogCapture log;
    SceneManager::ActiveSceneChanged().Add([](Scene, Scene) { throw std::runtime_error("listener failed"); });
    int later = 0;
    SceneManager::ActiveSceneChanged().Add([&](Scene, Scene) { ++later; });
    engine.Step(1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "listener failed"), 1);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(changes.size(), 1u);
}

}  // namespace

namespace {

// The object is created from within the unload, at a moment when the scene of its creator is
// already on its way out.
class MakesOnDestroy : public Engine::Behaviour {
protected:
    void OnDestroy() override { Engine::GameObject::Create("made-while-unloading"); }
};

TEST(SceneUnloadTest, ObjectsCreatedWhileTheOldSceneGoesAwayJoinTheNewOne) {
    TestSupport::HeadlessEngine engine(ThreeScenes());
    engine.Step(1);
    Engine::GameObject::Create("dying").AddComponent<MakesOnDestroy>();
    Engine::SceneManager::LoadScene(1);
    engine.Step(1);
    // Were the new object put into the old scene, it would vanish with it and only second-object
    // would be left. The order of the two roots is left open.
    EXPECT_THAT(RootNames(Engine::SceneManager::GetActiveScene()),
                testing::UnorderedElementsAre("second-object", "made-while-unloading"));
}

// Shutting down unloads the active scene before the others: an object made by a hook of what goes after
// it (a scene loaded later, the persistent scene) has no active scene to join, and still goes with the rest.
class MakesAtShutdown : public Engine::Behaviour {
public:
    // The count is static because the components are gone by the time it is read, after the
    // engine's destruction. It therefore carries over between engines and has to be reset for each
    // case.
    static inline int madeTornDown = 0;

protected:
    void OnDestroy() override {
        Engine::GameObject::Create("made-while-shutting-down").AddComponent<Counts>();
    }

private:
    class Counts : public Engine::Behaviour {
    protected:
        void OnDestroy() override { ++madeTornDown; }
    };
};

TEST(SceneUnloadTest, ObjectsCreatedWhileTheEngineShutsDownAreTornDownWithTheRest) {
    enum class Where { Persistent, AdditiveScene };
    for (const Where where : {Where::Persistent, Where::AdditiveScene}) {
        SCOPED_TRACE(where == Where::Persistent ? "persistent scene" : "scene loaded after the active one");
        MakesAtShutdown::madeTornDown = 0;
        {
            TestSupport::HeadlessEngine engine(ThreeScenes());
            engine.Step(1);
            if (where == Where::AdditiveScene) {
                SceneManager::LoadScene(1, LoadSceneMode::Additive);
                engine.Step(1);
                // First is at position 0 and the additively loaded scene at 1, so its root object
                // is torn down after the active scene has gone.
                GameObject* later = SceneManager::GetSceneAt(1).GetRootGameObjects().front();
                later->AddComponent<MakesAtShutdown>();
            } else {
                GameObject& kept = GameObject::Create("kept");
                Engine::DontDestroyOnLoad(kept);
                kept.AddComponent<MakesAtShutdown>();
            }
            engine.Step(1);
        }
        // The closing brace above destroyed the engine, and with it every scene. A count of 0
        // would mean that the object made during shutdown was left without its OnDestroy, and 2
        // that it was torn down twice.
        EXPECT_EQ(MakesAtShutdown::madeTornDown, 1);
    }
}

}  // namespace
