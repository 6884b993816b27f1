// What a component's author needs to make it copyable: its base's header alone, and an error that
// names the class when `Clone` is missing. (Only the engine's component headers are included before
// the components below, so a declaration they lack shows here as a compile error.)

#include "platform/engine/Behaviour.h"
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

TEST(ComponentCopyTest, AComponentWithoutCloneIsNamedReadably) {
    TestSupport::HeadlessEngine engine(TestSupport::EmptyScene());
    engine.Step();
    GameObject& original = GameObject::Create("Original");
    original.AddComponent<CopyTraps::Uncopyable>();
    try {
        Engine::Instantiate(original);
        FAIL() << "the copy went through";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Instantiate cannot copy a component of type CopyTraps::Uncopyable: it does not "
                  "override Clone()");
    }
}

}  // namespace
