// The frame loop leaves out of a pass the behaviours whose class has no such hook; what runs, and in
// which order, must not change because of it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using testing::ElementsAre;

std::vector<std::string> journal;

class OnlyStart final : public Engine::Behaviour {
protected:
    void Start() override { journal.push_back("quiet.Start"); }
};

class OnlyUpdate final : public Engine::Behaviour {
public:
    explicit OnlyUpdate(std::string tag) : tag_(std::move(tag)) {}

protected:
    void Start() override { journal.push_back(tag_ + ".Start"); }
    void Update() override { journal.push_back(tag_ + ".Update"); }

private:
    std::string tag_;
};

class OnlyLateUpdate final : public Engine::Behaviour {
protected:
    void LateUpdate() override { journal.push_back("late.LateUpdate"); }
};

}  // namespace

TEST(HooklessBehaviourTest, HooksStillRunInTreeOrderAroundBehavioursWithoutThem) {
    journal.clear();  // a repeated run starts afresh
    Engine::Ref<Engine::GameObject> later;
    Engine::BuildList list;
    list.Add("Test", [&](Engine::Scene&) {
        Engine::GameObject::Create("a").AddComponent<OnlyUpdate>("a");
        Engine::GameObject::Create("quiet").AddComponent<OnlyStart>();
        auto& l = Engine::GameObject::Create("later");
        l.AddComponent<OnlyUpdate>("later");
        l.SetActive(false);
        later = Engine::Ref<Engine::GameObject>(l);
        Engine::GameObject::Create("late").AddComponent<OnlyLateUpdate>();
        Engine::GameObject::Create("b").AddComponent<OnlyUpdate>("b");
    });
    journal.clear();
    TestSupport::HeadlessEngine engine(std::move(list));
    engine.Step(3);
    EXPECT_THAT(journal, ElementsAre("a.Start", "quiet.Start", "b.Start",          //
                                     "a.Update", "b.Update", "late.LateUpdate",    // frame 1
                                     "a.Update", "b.Update", "late.LateUpdate",    // frame 2
                                     "a.Update", "b.Update", "late.LateUpdate"));  // frame 3
    journal.clear();
    later->SetActive(true);  // a behaviour enabled later still starts, and updates in its place
    engine.Step(1);
    EXPECT_THAT(journal,
                ElementsAre("later.Start", "a.Update", "later.Update", "b.Update", "late.LateUpdate"));
    journal.clear();
    Engine::Destroy(*later);  // goes at the end of the next frame, and then leaves the passes
    engine.Step(2);
    EXPECT_THAT(journal, ElementsAre("a.Update", "later.Update", "b.Update", "late.LateUpdate",  //
                                     "a.Update", "b.Update", "late.LateUpdate"));
}
