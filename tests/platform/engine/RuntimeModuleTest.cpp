/*
 * Checks that a module whose hooks throw stops neither the frame nor other modules. One module
 * throws from its hooks and, during the physics step, asks the runtime for a second module, which
 * must count steps from that same step on.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/Runtime.h"
#include "platform/engine/RuntimeModule.h"
#include "tests/support/HeadlessEngine.h"

namespace {

struct Late : Engine::RuntimeModule {
    int steps = 0;
    void FixedStep(float) override { ++steps; }
};

// Throws from every hook; the frame must go on, and creates a module during a physics step.
struct Faulty : Engine::RuntimeModule {
    void FixedStep(float) override {
        // Must come before the throw. The first call creates the module; later steps get the same
        // one, so its count keeps growing.
        Engine::Runtime::Current().GetModule<Late>();
        throw std::runtime_error("step failed");
    }
    void BeforeUpdate() override { throw std::runtime_error("before failed"); }
    void AfterUpdate() override { throw std::runtime_error("middle failed"); }
    void AfterLateUpdate() override { throw std::runtime_error("after failed"); }
};

TEST(RuntimeModuleTest, HookFailuresAreLoggedAndModulesMadeDuringAStepJoinIt) {
    // Frames of 0.02 seconds give one physics step each, so three frames mean three failures per
    // hook.
    TestSupport::HeadlessEngine engine(Engine::BuildList{},
                                       TestSupport::HeadlessEngine::Options::WithFrameTime(0.02f));
    TestSupport::LogCapture log;
    engine.Runtime().GetModule<Faulty>();
    engine.Step(3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "step failed"), 3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "before failed"), 3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "middle failed"), 3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "after failed"), 3);
    ASSERT_NE(engine.Runtime().FindModule<Late>(), nullptr);
    // A count of 2 would mean the new module joined only from the step after its creation.
    EXPECT_EQ(engine.Runtime().FindModule<Late>()->steps, 3);
}

}  // namespace
