/*
 * Drives a headless engine frame by frame and checks how often two broadcasters pass engine events
 * on to their subscribers. The frame-loop tests share static actions: handlers tally updates,
 * pauses and quits into a Counts, and the tests compare those tallies with the number of frames
 * stepped. Scene loads are requested first and take effect in a following step, so each
 * expectation depends on the Step calls before it. The last test instead subscribes to an event on
 * each component instance and follows it through destruction and scene unload.
 */
#include <gtest/gtest.h>

#include "framework/core/BeforeSceneDestroyBroadcaster.h"
#include "framework/core/FrameloopEventBroadcaster.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// Walks only the scenes that SceneManager lists by index, so a broadcaster kept in the persistent
// scene is not counted.
int CountBroadcasterObjects() {
    int n = 0;
    for (int i = 0; i < Engine::SceneManager::SceneCount(); ++i) {
        for (Engine::GameObject* root : Engine::SceneManager::GetSceneAt(i).GetRootGameObjects()) {
            n += static_cast<int>(root->GetComponentsInChildren<FrameloopEventBroadcaster>(true).size());
        }
    }
    return n;
}

// Scene 0 has no name, so the broadcaster waits; scenes 1 and 2 are named.
Engine::BuildList UnnamedThenNamed(bool handPlacedInScene1 = false) {
    Engine::BuildList list;
    list.Add("", [](Engine::Scene&) { Engine::GameObject::Create("Plain"); });
    list.Add("First", [handPlacedInScene1](Engine::Scene&) {
        Engine::GameObject& o = Engine::GameObject::Create("Placed");
        if (handPlacedInScene1) o.AddComponent<FrameloopEventBroadcaster>();
    });
    list.Add("Second", [](Engine::Scene&) { Engine::GameObject::Create("Other"); });
    return list;
}

struct Counts {
    int updates = 0;
    int quits = 0;
    std::vector<bool> pauses;
};

// The handlers hold a reference to c and are not removed here, so c must stay alive for as long as
// the actions can be raised.
void Subscribe(Counts& c) {
    FrameloopEventBroadcaster::UpdateAction.Add([&c] { ++c.updates; });
    FrameloopEventBroadcaster::ApplicationQuitAction.Add([&c] { ++c.quits; });
    FrameloopEventBroadcaster::ApplicationPauseAction.Add([&c](bool p) { c.pauses.push_back(p); });
}

}  // namespace

TEST(FrameloopEventBroadcasterTest, NothingIsRaisedUntilANamedSceneIsActiveThenEveryFrameAcrossLoads) {
    Counts c;
    Subscribe(c);  // before the object exists: takes effect once it does
    TestSupport::LogCapture log;
    TestSupport::HeadlessEngine engine(UnnamedThenNamed());
    engine.Step(5);
    // This pause is dropped, not queued: the list checked at the end holds only the later true and
    // false.
    engine.Backend().SimulatePause(true);
    engine.Step(2);
    EXPECT_EQ(c.updates, 0);
    EXPECT_TRUE(c.pauses.empty());
    // One warning for all seven frames stepped so far, not one per frame.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "The active scene (build index 0) has no name"), 1)
        << "the silence is explained";

    Engine::SceneManager::LoadScene(1);
    engine.Step(10);  // the load completes before the update pass, so its own frame counts
    EXPECT_EQ(c.updates, 10);

    Engine::SceneManager::LoadScene(2);
    engine.Step(10);
    EXPECT_EQ(c.updates, 20);
    EXPECT_EQ(CountBroadcasterObjects(), 0) << "the broadcaster lives in the persistent scene only";

    engine.Backend().SimulatePause(true);
    engine.Step(1);
    engine.Backend().SimulatePause(false);
    engine.Step(1);
    EXPECT_EQ(c.pauses, (std::vector<bool>{true, false}));

    engine.Runtime().Quit();
    EXPECT_EQ(c.quits, 1);
}

TEST(FrameloopEventBroadcasterTest, FurtherLoadsNeverCreateASecondObject) {
    Engine::BuildList list;
    list.Add("Game", [](Engine::Scene&) {});
    TestSupport::HeadlessEngine engine(std::move(list));
    Counts c;
    engine.Step(2);
    Subscribe(c);
    for (int i = 0; i < 4; ++i) {
        Engine::SceneManager::LoadScene(0);
        engine.Step(2);
    }
    // Loads above also added to the count, so only the difference is checked; a second object
    // would make it 6 over three frames.
    const int before = c.updates;
    engine.Step(3);
    EXPECT_EQ(c.updates - before, 3) << "one persistent object: one raise per frame";
}

TEST(FrameloopEventBroadcasterTest, AHandPlacedBroadcasterForwardsToo) {
    Counts c;
    Subscribe(c);
    TestSupport::HeadlessEngine engine(UnnamedThenNamed(true));
    engine.Step(1);
    Engine::SceneManager::LoadScene(1);
    engine.Step(2);
    const int before = c.updates;
    engine.Step(4);
    // The persistent broadcaster and the placed one both raise the same static action: 4 frames
    // times 2 gives 8. For the same reason the single pause change below is recorded twice.
    EXPECT_EQ(c.updates - before, 8);
    engine.Backend().SimulatePause(false);
    engine.Step(1);
    EXPECT_EQ(c.pauses, (std::vector<bool>{false, false}));
}

TEST(BeforeSceneDestroyBroadcasterTest, RaisesOnceWhenItsObjectIsDestroyedOrItsSceneUnloads) {
    int raised = 0;
    Engine::BuildList list;
    list.Add("A", [&raised](Engine::Scene&) {
        for (const char* name : {"Destroyed", "Unloaded"}) {
            auto& b = Engine::GameObject::Create(name).AddComponent<BeforeSceneDestroyBroadcaster>();
            b.BeforeSceneDestroyedEvent.Add([&raised] { ++raised; });
        }
    });
    list.Add("B", [](Engine::Scene&) {});
    TestSupport::HeadlessEngine engine(std::move(list));
    engine.Step(2);

    // Roots come in creation order, so index 0 is the object named Destroyed.
    Engine::GameObject* destroyed = Engine::SceneManager::GetActiveScene().GetRootGameObjects().at(0);
    Engine::Destroy(*destroyed);
    // A repeated request in the same frame must not raise the event twice.
    Engine::Destroy(*destroyed);
    EXPECT_EQ(raised, 0) << "destruction takes effect at the end of the frame";
    engine.Step(2);
    EXPECT_EQ(raised, 1);

    Engine::SceneManager::LoadScene(1);
    engine.Step(2);
    // Unloading scene A adds one raise, from the surviving object; the one destroyed earlier adds
    // nothing.
    EXPECT_EQ(raised, 2);
}
