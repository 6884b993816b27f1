// What runs when: hook order, activation, destruction at the end of the frame, handles, the error
// boundary, Instantiate's copies and DontDestroyOnLoad.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/CloneMap.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InspectorEvent.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::GameObject;
using Engine::Ref;
using testing::ElementsAre;

// Runs a headless engine frame by frame and checks the exact sequence of hooks that came out of
// it. Recorder behaviours append their tag and hook name to this one process-wide journal, which
// the fixture empties before each of its tests. A test usually describes scene 0 through OneScene,
// steps the engine and compares the journal. Many clear it midway, so that the comparison covers
// only what followed a certain action.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

/// Writes "<tag>.<Hook>" into the journal for every hook.
class Recorder : public Engine::Behaviour {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    Recorder(const Recorder&) = default;
    // A clone is built by the copy constructor, so it carries the tag along. That is why a copy
    // made by Instantiate writes "own.Awake" just as its original did.
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    // Public, and taking the text as its parameter, so that an InspectorEvent listener can be
    // bound to it with a stored string.
    void Note(const std::string& hook) { Journal().push_back(tag_ + "." + hook); }
    std::function<void()> onUpdate;
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // The count and the journal entry come before the callback. Whatever the callback sets off
        // is therefore listed after this Update, and a callback that throws still leaves its entry
        // behind.
        ++updates;
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    std::string tag_;
};

/// Holds references, to check how Instantiate remaps them.
class Linker : public Engine::Behaviour {
public:
    Linker() = default;
    Linker(const Linker&) = default;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
    // Each handle goes through the map, even the one meant to point outside: the map redirects
    // targets that were copied and leaves the others alone. The event's listeners hold targets
    // too, so they need the same treatment, or the copy's event would go on calling the template.
    void RemapReferences(const Engine::CloneMap& map) override {
        map.Remap(child);
        map.Remap(outside);
        map.Remap(sibling);
        clicked.RemapReferences(map);
    }
    Ref<GameObject> child;
    Ref<GameObject> outside;
    Ref<Recorder> sibling;
    Engine::InspectorEvent<> clicked;
};

class LifecycleTest : public testing::Test {
protected:
    // The journal is static and outlives a test, so entries left by an earlier one would break the
    // exact comparisons.
    void SetUp() override { Journal().clear(); }

    // A build list whose scene 0 runs `build`.
    static Engine::BuildList OneScene(std::function<void()> build) {
        Engine::BuildList list;
        // The function is captured by value because the list outlives this call. Locals that the
        // function itself captures by reference must still exist when the scene is built, so tests
        // declare them before the engine.
        list.Add("Main", [build](Engine::Scene&) { build(); });
        return list;
    }
};

TEST_F(LifecycleTest, SceneLoadWakesInTreeOrderThenStartsBeforeTheFirstUpdate) {
    TestSupport::HeadlessEngine engine(OneScene([] {
        GameObject& root = GameObject::Create("root");
        root.AddComponent<Recorder>("root");
        GameObject& child = GameObject::Create("child", root.GetTransform());
        child.AddComponent<Recorder>("child");
        GameObject::Create("second").AddComponent<Recorder>("second");
        // Nothing wakes while the scene is being built.
        EXPECT_TRUE(Journal().empty());
    }));
    engine.Step(1);
    // Awake and OnEnable come as a pair for each behaviour before the next one wakes. Start,
    // Update and LateUpdate are separate passes, each finishing over the whole tree before the
    // following pass begins.
    EXPECT_THAT(Journal(), ElementsAre("root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable",
                                       "second.Awake", "second.OnEnable", "root.Start", "child.Start",
                                       "second.Start", "root.Update", "child.Update", "second.Update",
                                       "root.LateUpdate", "child.LateUpdate", "second.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivatedAndStartsOnlyWhileActive) {
    Ref<GameObject> sleeper;
    TestSupport::HeadlessEngine engine(OneScene([&] {
        GameObject& o = GameObject::Create("sleeper");
        o.SetActive(false);
        o.AddComponent<Recorder>("s");
        sleeper = o;
    }));
    engine.Step(3);
    // Three frames leave no trace: on an inactive object even Awake waits for the first
    // activation.
    EXPECT_TRUE(Journal().empty());
    sleeper->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("s.Awake", "s.OnEnable"));
    // Switching off and on again before any frame gives OnDisable and OnEnable but no second
    // Awake. Start is still owed at that point and comes once, with the next frame.
    sleeper->SetActive(false);
    sleeper->SetActive(true);
    engine.Step(1);
    EXPECT_THAT(Journal(), ElementsAre("s.Awake", "s.OnEnable", "s.OnDisable", "s.OnEnable", "s.Start",
                                       "s.Update", "s.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentWakesButNeitherEnablesNorUpdates) {
    // Awake depends on the object being active, not on the component being enabled, so it is the
    // one hook expected after two frames.
    TestSupport::HeadlessEngine engine(
        OneScene([] { GameObject::Create("o").AddComponent<Recorder>("r").SetEnabled(false); }));
    engine.Step(2);
    EXPECT_THAT(Journal(), ElementsAre("r.Awake"));
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameWakesAtOnceAndStartsNextFrame) {
    TestSupport::HeadlessEngine engine(OneScene([] {
        GameObject::Create("spawner").AddComponent<Recorder>("spawner").onUpdate = [] {
            // Update runs in each frame, so without the check on the frame count the second step
            // would create another "late" object and spoil the second comparison.
            if (Engine::Time::FrameCount() == 1) GameObject::Create("late").AddComponent<Recorder>("late");
        };
    }));
    engine.Step(1);
    // The new behaviour wakes in the middle of the Update pass, ahead of spawner.LateUpdate, yet
    // gets neither Update nor LateUpdate in that frame because it has not started.
    EXPECT_THAT(Journal(), ElementsAre("spawner.Awake", "spawner.OnEnable", "spawner.Start", "spawner.Update",
                                       "late.Awake", "late.OnEnable", "spawner.LateUpdate"));
    Journal().clear();
    engine.Step(1);
    // The start pass precedes all updates, so late.Start comes first although its object stands
    // after the spawner in the tree.
    EXPECT_THAT(Journal(), ElementsAre("late.Start", "spawner.Update", "late.Update", "spawner.LateUpdate",
                                       "late.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameChildrenFirstAndHandlesGoGone) {
    Ref<GameObject> parent;
    Ref<Recorder> childRecorder;
    TestSupport::HeadlessEngine engine(OneScene([&] {
        GameObject& p = GameObject::Create("parent");
        p.AddComponent<Recorder>("parent");
        GameObject& c = GameObject::Create("child", p.GetTransform());
        childRecorder = c.AddComponent<Recorder>("child");
        parent = p;
    }));
    engine.Step(1);
    Journal().clear();
    // Set only after the first frame, so that the destruction happens inside an Update of the
    // second one, while the rest of that frame's passes are still to come.
    parent->GetComponent<Recorder>()->onUpdate = [&] {
        Engine::Destroy(*parent);
        Engine::Destroy(*parent);  // twice is harmless
        // Until the end of the frame it still works.
        EXPECT_TRUE(parent);
        EXPECT_TRUE(parent->IsDestroyPending());
    };
    engine.Step(1);
    // Both objects finish their Update and LateUpdate before the teardown. Then the child is
    // disabled and destroyed completely before its parent is.
    EXPECT_THAT(Journal(),
                ElementsAre("parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate",
                            "child.OnDisable", "child.OnDestroy", "parent.OnDisable", "parent.OnDestroy"));
    EXPECT_FALSE(parent);
    EXPECT_TRUE(parent.IsGone());
    // Only the parent was passed to Destroy. The handle to the child's component goes dead as
    // well, since the whole subtree is removed.
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().RootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    Ref<GameObject> object;
    TestSupport::HeadlessEngine engine(OneScene([&] {
        object = GameObject::Create("o");
        object->AddComponent<Recorder>("r");
    }));
    engine.Step(1);
    Ref<Recorder> r = object->GetComponent<Recorder>();
    // Called between frames, so the removal waits for the end of the next step and the handle is
    // still valid right after the call.
    Engine::Destroy(*r);
    EXPECT_TRUE(r);
    engine.Step(1);
    EXPECT_FALSE(r);
    EXPECT_TRUE(object);
    EXPECT_EQ(object->ComponentCount(), 0u);
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    // Created before the engine, so that it is already capturing when the hooks begin to throw.
    TestSupport::LogCapture log;
    TestSupport::HeadlessEngine engine(OneScene([] {
        GameObject::Create("bad").AddComponent<Recorder>("bad").onUpdate = [] {
            throw std::runtime_error("faulty component");
        };
        GameObject::Create("good").AddComponent<Recorder>("good");
    }));
    engine.Step(2);
    // Two frames give two errors: a behaviour that throws is not switched off but is updated again
    // in the next frame. "good" follows "bad" in the tree, so its two updates show that the pass
    // continues behind the exception.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "faulty component"), 2);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "good.Update"), 2);
}

TEST_F(LifecycleTest, InstantiateRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
    Ref<GameObject> templateRoot;
    Ref<GameObject> outsider;
    TestSupport::HeadlessEngine engine(OneScene([&] {
        outsider = GameObject::Create("outsider");
        Recorder& outsideRecorder = outsider->AddComponent<Recorder>("outside");
        GameObject& t = GameObject::Create("template");
        t.GetTransform().SetPosition({1, 2, 3});
        Recorder& own = t.AddComponent<Recorder>("own");
        Linker& link = t.AddComponent<Linker>();
        GameObject& c = GameObject::Create("part", t.GetTransform());
        // The inactive child lets the test check later that the copy takes over an object's own
        // active flag.
        c.SetActive(false);
        link.child = c;
        link.outside = *outsider;
        link.sibling = own;
        // One listener targets a component inside the template and the next one a component
        // outside it, so a single Invoke on the copy exercises both cases of remapping.
        link.clicked.AddListenerWith(own, &Recorder::Note, std::string("clicked-own"));
        link.clicked.AddListenerWith(outsideRecorder, &Recorder::Note, std::string("clicked-outside"));
        templateRoot = t;
    }));
    engine.Step(1);
    Journal().clear();

    GameObject& copy = Engine::Instantiate(*templateRoot);
    EXPECT_EQ(copy.Name(), "template(Clone)");
    EXPECT_EQ(copy.GetTransform().Position(), (Engine::Vector3{1, 2, 3}));
    // Instantiate runs the waking hooks before it returns. Start is absent because no frame has
    // been stepped since.
    EXPECT_THAT(Journal(), ElementsAre("own.Awake", "own.OnEnable"));  // the copy wakes at once

    Linker* link = copy.GetComponent<Linker>();
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(copy.ChildCount(), 1u);
    // Compared by address: the handle must lead to the copy's own child, not to the template's
    // "part".
    EXPECT_EQ(link->child.Get(), &copy.ChildAt(0));
    EXPECT_FALSE(copy.ChildAt(0).ActiveSelf());
    EXPECT_EQ(link->outside.Get(), outsider.Get());
    EXPECT_EQ(link->sibling.Get(), copy.GetComponent<Recorder>());
    EXPECT_NE(link->sibling.Get(), templateRoot->GetComponent<Recorder>());

    Journal().clear();
    link->clicked.Invoke();
    EXPECT_THAT(Journal(), ElementsAre("own.clicked-own", "outside.clicked-outside"));
    // The original's wiring still points at the original.
    EXPECT_EQ(templateRoot->GetComponent<Linker>()->sibling.Get(), templateRoot->GetComponent<Recorder>());
}

TEST_F(LifecycleTest, InspectorEventSkipsListenersWhoseTargetIsGone) {
    Ref<GameObject> target;
    TestSupport::HeadlessEngine engine(OneScene([&] { target = GameObject::Create("t"); }));
    engine.Step(1);
    Recorder& r = target->AddComponent<Recorder>("t");
    Engine::InspectorEvent<> event;
    // After the next step r refers to a destroyed component. The event has to notice this by
    // itself, as nobody removes the listener.
    event.AddListenerWith(r, &Recorder::Note, std::string("hit"));
    Engine::Destroy(*target);
    engine.Step(1);
    // Destroying the target wrote its own OnDisable and OnDestroy entries. They are cleared so
    // that anything left afterwards can only come from Invoke.
    Journal().clear();
    event.Invoke();
    EXPECT_TRUE(Journal().empty());
}

TEST_F(LifecycleTest, PauseAndQuitNoticesReachActiveBehaviours) {
    TestSupport::HeadlessEngine engine(OneScene([] { GameObject::Create("o").AddComponent<Recorder>("o"); }));
    engine.Step(1);
    Journal().clear();
    engine.Backend().SimulatePause(true);
    engine.Step(1);
    engine.Backend().SimulatePause(false);
    engine.Step(1);
    // The second call must add nothing: the journal expects a single "o.Quit".
    engine.Runtime().Quit();
    engine.Runtime().Quit();
    // Each pause notice is listed ahead of the hooks of its frame, and the frame itself still runs
    // Update and LateUpdate while paused.
    EXPECT_THAT(Journal(), ElementsAre("o.Pause(true)", "o.Update", "o.LateUpdate", "o.Pause(false)",
                                       "o.Update", "o.LateUpdate", "o.Quit"));
}

// A pause listener may change the scene and end the program (quitting delivers its own notice at once):
// the rest of the pause notice still goes to the behaviours it began with, once each.
class PauseListener : public Engine::Behaviour {
public:
    std::function<void()> onPause;
    int pauses = 0;

protected:
    void OnApplicationPause(bool) override {
        ++pauses;
        if (onPause) onPause();
    }
};

TEST_F(LifecycleTest, APauseListenerThatChangesTheSceneAndQuitsLeavesTheNoticeWhole) {
    TestSupport::HeadlessEngine engine(OneScene([] {}));
    engine.Step(1);
    // The pointers are read again after the quit, so this test relies on the listeners outliving
    // it.
    std::vector<PauseListener*> listeners;
    for (int i = 0; i < 4; ++i) listeners.push_back(&GameObject::Create("l").AddComponent<PauseListener>());
    engine.Step(1);
    // Adds 64 behaviours while the notice is being delivered, enough to make a growing container
    // move its elements under a careless loop.
    listeners[0]->onPause = [] {
        for (int i = 0; i < 64; ++i) GameObject::Create("made").AddComponent<PauseListener>();
    };
    // Quits from the second of four listeners, so the last two get their pause notice only if
    // delivery carries on after the quit.
    listeners[1]->onPause = [&engine] { engine.Runtime().Quit(); };
    engine.Backend().SimulatePause(true);
    engine.Step(1);
    for (const PauseListener* l : listeners) EXPECT_EQ(l->pauses, 1);
}

}  // namespace
