/*
 * Checks how advert settings are read from asset text and how an advert id is chosen for the
 * platform the engine runs on. The choice depends on a running engine, so each table row starts
 * its own, while the parsing tests need none. Absent fields fall back to defaults, but text that
 * cannot be read gives no settings at all and one warning.
 */
#include <gtest/gtest.h>

#include "framework/adverts/AdvertSettings.h"
#include "framework/adverts/BannerPosition.h"
#include "tests/support/HeadlessEngine.h"

using namespace Keld::Adverts;
using Engine::RuntimePlatform;

namespace {

struct IdCase {
    const char* name;
    bool editor;
    std::vector<PlatformAdvertId> entries;
    // No value means that no entry matched; an empty string means that an entry matched and its id
    // is empty.
    std::optional<std::string> expected;
};

// Entries are tried in order and the first for the current platform decides, even if its id is
// empty. An entry of "live" and "" with the test flag set gives "", not "live".
TEST(AdvertSettingsTest, CurrentPlatformIdTakesTheFirstExactMatch) {
    const IdCase cases[] = {
        {"no entry for the platform",
         false,
         {{RuntimePlatform::Android, "live", "test", false}},
         std::nullopt},
        {"first of two wins",
         false,
         {{RuntimePlatform::LinuxPlayer, "first", "", false},
          {RuntimePlatform::LinuxPlayer, "second", "", false}},
         "first"},
        {"test id, even empty", false, {{RuntimePlatform::LinuxPlayer, "live", "", true}}, ""},
        {"live id", false, {{RuntimePlatform::LinuxPlayer, "live", "test", false}}, "live"},
        {"editor is its own platform",
         true,
         {{RuntimePlatform::LinuxPlayer, "player", "", false},
          {RuntimePlatform::Android, "device", "", false}},
         std::nullopt},
        {"editor entry",
         true,
         {{RuntimePlatform::LinuxPlayer, "player", "", false},
          {RuntimePlatform::LinuxEditor, "editor", "", false}},
         "editor"},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::HeadlessEngine::Options options;
        // In the editor the platform is LinuxEditor, so a LinuxPlayer entry does not match there.
        options.editor = c.editor;
        TestSupport::HeadlessEngine engine({}, options);
        EXPECT_EQ(PlatformAdvertIdCollection(c.entries).GetCurrentPlatformId(), c.expected);
    }
}

TEST(AdvertSettingsTest, ANewAssetKeepsRewardedVideosLoadedAndNothingElse) {
    EXPECT_EQ(AdvertSettings().AutoCacheTypes(), std::vector<AdType>{AdType::VideoReward});
    // An empty object is valid text, so it gives the same defaults as a new asset rather than a
    // refusal.
    const auto fromEmpty = AdvertSettings::FromAssetText("{}");
    ASSERT_TRUE(fromEmpty);
    EXPECT_EQ(fromEmpty->AutoCacheTypes(), std::vector<AdType>{AdType::VideoReward});
    EXPECT_FALSE(fromEmpty->EditorFailRequestDummyAds());
    EXPECT_TRUE(fromEmpty->InterstitialId().AdvertIds().empty());
}

TEST(AdvertSettingsTest, TheAssetReadsItsFieldsAndRefusesBadText) {
    const auto settings = AdvertSettings::FromAssetText(R"({
        "autoCacheTypes": ["Interstitial", "Banner"],
        "interstitialId": {"advertIds": [{"runtimePlatform": "Android", "id": "a", "testId": "t", "useTest": true}]},
        "editorFailRequestDummyAds": true})");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->AutoCacheTypes(), (std::vector<AdType>{AdType::Interstitial, AdType::Banner}));
    ASSERT_EQ(settings->InterstitialId().AdvertIds().size(), 1u);
    // Id() already applies the flag: useTest is true, so it returns "t" and not "a".
    EXPECT_EQ(settings->InterstitialId().AdvertIds()[0].Id(), "t");
    EXPECT_EQ(settings->InterstitialId().AdvertIds()[0].RuntimePlatform(), RuntimePlatform::Android);
    EXPECT_TRUE(settings->EditorFailRequestDummyAds());

    TestSupport::LogCapture log;
    EXPECT_FALSE(AdvertSettings::FromAssetText("not json"));
    // One unknown kind name refuses the whole asset; it is not skipped.
    EXPECT_FALSE(AdvertSettings::FromAssetText(R"({"autoCacheTypes": ["Popup"]})"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "AdvertSettings asset is not valid"), 2);

    // A damaged asset's bytes reach the warning only as a short, printable excerpt.
    EXPECT_FALSE(
        AdvertSettings::FromAssetText("{\"autoCacheTypes\": [\"" + std::string(50000, '\xfe') + "\"]}"));
    // Unlike the raw 0xfe bytes above, this text is valid JSON whose escape decodes to a control
    // character, so the excerpt must be cleaned after decoding too.
    EXPECT_FALSE(AdvertSettings::FromAssetText("{\"autoCacheTypes\": [\"\\u001b[2J" +
                                               std::string(50000, 'x') + "\"]}"));
    ASSERT_EQ(log.Count(Engine::LogLevel::Warning, "AdvertSettings asset is not valid"), 4);
    for (std::size_t i = 2; i < log.Lines().size(); ++i) {
        const std::string& text = log.Lines()[i].text;
        EXPECT_LT(text.size(), 250u);
        // Accepts printable ASCII only. A byte of 0x80 or more fails whether char is signed
        // (negative) or unsigned (above 0x7e).
        for (char c : text) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << text;
    }
}

TEST(AdvertSettingsTest, KindsAndPositionsPrintTheirNames) {
    EXPECT_EQ(ToString(static_cast<AdType>(0)), "Interstitial");
    EXPECT_EQ(ToString(AdType::VideoReward), "VideoReward");
    // A value outside the named kinds prints as its number.
    EXPECT_EQ(ToString(static_cast<AdType>(5)), "5");
    EXPECT_EQ(ToString(BannerPosition::TopRight), "TopRight");
}

}  // namespace
