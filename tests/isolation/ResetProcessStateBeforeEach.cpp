// Linked into every test binary: before each test, every class with process-wide state is put back as
// it is at launch, so a binary passes run whole and in any order, not only one test per process.
#include <gtest/gtest.h>

#include "platform/engine/ProcessStateReset.h"
#include "platform/engine/Runtime.h"

namespace {

class FreshProcessState : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        // A test that left an engine running has broken isolation itself; resetting under it would
        // pull state out from under live objects.
        if (Engine::Runtime::Exists()) {
            ADD_FAILURE() << "An engine from an earlier test is still running before " << test.name();
            return;
        }
        Engine::ProcessStateReset::ResetAllForTests();
    }
};

const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return true;
}();

}  // namespace
