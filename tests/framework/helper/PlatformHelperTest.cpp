/*
 * Checks that the platform helper reports the Linux editor or the Linux player, following the
 * editor option the headless engine was started with.
 */
#include <gtest/gtest.h>

#include "framework/helper/PlatformHelper.h"
#include "tests/support/HeadlessEngine.h"

namespace {

TEST(PlatformHelperTest, NamesThePlayerOrTheEditor) {
    for (const bool editor : {false, true}) {
        TestSupport::HeadlessEngine::Options options;
        options.editor = editor;
        TestSupport::HeadlessEngine engine({}, options);
        EXPECT_EQ(Keld::Helper::PlatformHelper::BuildRuntimePlatform(),
                  editor ? Engine::RuntimePlatform::LinuxEditor : Engine::RuntimePlatform::LinuxPlayer);
    }
}

}  // namespace
