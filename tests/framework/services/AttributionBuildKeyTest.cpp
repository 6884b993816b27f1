// The attribution key is the game's: it hands it over at start, and the framework holds none of its own.

#include <gtest/gtest.h>

#include "framework/services/AttributionKey.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Keld::ThirdPartySupport::AttributionKey;

TEST(AttributionBuildKeyTest, TheKeyTheGameHandsOverIsTheBuildKey) {
    TestSupport::LogCapture log;
    AttributionKey::SetBuildKey("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    EXPECT_TRUE(AttributionKey::FromBuild().IsValid());
    EXPECT_EQ(AttributionKey::FromBuild().Value(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST(AttributionBuildKeyTest, AGameThatHandsOverNoKeyRunsWithoutAttribution) {
    TestSupport::LogCapture log;
    EXPECT_FALSE(AttributionKey::FromBuild().IsValid());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "no attribution API key is set"), 1);
}

}  // namespace
