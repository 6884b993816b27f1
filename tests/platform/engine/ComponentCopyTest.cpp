// What a component's author needs to make it copyable: its base's header alone, a `Clone` and no
// remapping of its own, and an error that names the class when `Clone` is missing. (Only the engine's
// component headers are included before the components below, so a declaration they lack shows here as a
// compile error.)

#include <array>

#include "platform/engine/Behaviour.h"
#include "platform/engine/InspectorEvent.h"
#include "platform/engine/Ref.h"

namespace CopyTraps {

/// Overrides everything Component declares for copies, with Behaviour.h as its only engine include.
class Follower : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Behaviour> target;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
    void RemapReferences(const Engine::CloneMap& map) override { map.Remap(target); }
};

/// Forgot `Clone`.
class Uncopyable : public Engine::Behaviour {};

class Counter : public Engine::Behaviour {
public:
    int hits = 0;
    void Hit() { ++hits; }
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

/// Wired to its sibling, its child and an outside object, with no `RemapReferences` of its own.
class Wired : public Engine::Behaviour {
public:
    struct Parts {
        Engine::Ref<Engine::GameObject> child;
        std::array<Engine::Ref<Counter>, 2> counters;
    };
    Engine::InspectorEvent<> pressedEvent;
    Parts parts;
    Engine::Ref<Engine::GameObject> outside;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
};

/// Copyable through its base, which would copy only the base's part.
class ForgotClone : public Wired {};

}  // namespace CopyTraps

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/GameObject.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::GameObject;

TEST(ComponentCopyTest, ReferencesInsideTheCopyPointAtTheCopyWithTheBaseHeaderAlone) {
    TestSupport::HeadlessEngine engine(TestSupport::EmptyScene());
    engine.Step();
    GameObject& original = GameObject::Create("Original");
    auto& follower = original.AddComponent<CopyTraps::Follower>();
    follower.target = Engine::Ref<Engine::Behaviour>(&follower);

    GameObject& copy = Engine::Instantiate(original);
    auto* copied = copy.GetComponent<CopyTraps::Follower>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->target.Get(), copied);
}

TEST(ComponentCopyTest, EventsAndReferencesOfAComponentPointIntoTheCopyWithoutARemapOfItsOwn) {
    TestSupport::HeadlessEngine engine(TestSupport::EmptyScene());
    engine.Step();
    GameObject& outside = GameObject::Create("Outside");
    GameObject& original = GameObject::Create("Original");
    auto& counter = original.AddComponent<CopyTraps::Counter>();
    auto& wired = original.AddComponent<CopyTraps::Wired>();
    GameObject& child = GameObject::Create("Child", original.GetTransform());
    auto& childCounter = child.AddComponent<CopyTraps::Counter>();
    wired.pressedEvent.AddListener(counter, &CopyTraps::Counter::Hit);
    wired.parts.child = child;
    wired.parts.counters = {counter, childCounter};
    wired.outside = outside;

    GameObject& copy = Engine::Instantiate(original);
    auto& copied = *copy.GetComponent<CopyTraps::Wired>();
    auto& copiedCounter = *copy.GetComponent<CopyTraps::Counter>();
    ASSERT_EQ(copy.ChildCount(), 1u);
    copied.pressedEvent.Invoke();
    EXPECT_EQ(copiedCounter.hits, 1) << "the copy's listener calls the copy's sibling";
    EXPECT_EQ(counter.hits, 0) << "not the template's";
    EXPECT_EQ(copied.parts.child.Get(), &copy.ChildAt(0));
    EXPECT_EQ(copied.parts.counters[0].Get(), &copiedCounter);
    EXPECT_EQ(copied.parts.counters[1].Get(), copy.ChildAt(0).GetComponent<CopyTraps::Counter>());
    EXPECT_EQ(copied.outside.Get(), &outside) << "a reference outside the copied tree stays";
    wired.pressedEvent.Invoke();
    EXPECT_EQ(counter.hits, 1);
    EXPECT_EQ(wired.parts.child.Get(), &child) << "the template keeps its own wiring";
}

TEST(ComponentCopyTest, AComponentWithoutCloneIsNamedReadably) {
    const struct {
        const char* name;
        void (*add)(GameObject&);
        const char* error;
    } cases[] = {
        {"no Clone at all", [](GameObject& o) { o.AddComponent<CopyTraps::Uncopyable>(); },
         "Instantiate cannot copy a component of type CopyTraps::Uncopyable: it does not override Clone()"},
        {"only its base's Clone", [](GameObject& o) { o.AddComponent<CopyTraps::ForgotClone>(); },
         "Instantiate cannot copy a component of type CopyTraps::ForgotClone: it does not override Clone()"},
    };
    for (const auto& c : cases) {
        TestSupport::HeadlessEngine engine(TestSupport::EmptyScene());
        engine.Step();
        GameObject& original = GameObject::Create("Original");
        c.add(original);
        try {
            Engine::Instantiate(original);
            ADD_FAILURE() << c.name << ": the copy went through";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.name;
        }
    }
}

}  // namespace
