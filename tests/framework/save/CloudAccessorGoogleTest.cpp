/*
 * Covers several parts of saving: an accessor that works on the engine's preference storage,
 * keychain operations that all refuse, the asset that lists save handlers in order, and a data
 * holder that shares its map. The accessor tests write through one interface and read back through
 * it or directly from PlayerPrefs, and one of them starts a second engine on the same directory to
 * see what survives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "framework/core/InvalidOperationError.h"
#include "framework/core/KeldResourcesHelper.h"
#include "framework/save/CloudAccessorGoogle.h"
#include "framework/save/KeychainAccess.h"
#include "framework/save/RemoteUserSerializedData.h"
#include "framework/save/SaveOrderSettings.h"
#include "platform/engine/LogLevel.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/support/HeadlessEngine.h"

TEST(CloudAccessorGoogleTest, ReadsAndWritesPreferenceStorageAndKeepsItAcrossSyncAndReset) {
    TestSupport::HeadlessEngine engine;
    engine.Step(1);
    std::unique_ptr<Keld::Save::CloudAccessor> cloud = std::make_unique<Keld::Save::CloudAccessorGoogle>();
    // A key that was never set reads as 0 or as empty text rather than as an error.
    EXPECT_EQ(cloud->GetInt("never"), 0);
    EXPECT_EQ(cloud->GetString("never"), "");

    cloud->SetInt("coins", 5);
    cloud->SetString("name", "keld");
    cloud->SetFloat("volume", 0.75f);
    // Neither call may drop or change what was set above, so the values are read only after both.
    cloud->ResetData();
    cloud->Synchronize();
    EXPECT_EQ(cloud->GetInt("coins"), 5);
    EXPECT_EQ(cloud->GetString("name"), "keld");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("coins"), 5);
    // The float setter has no reader here; the value lands in preference storage all the same.
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(cloud->GetInt("volume"), 0);
}

// Preference storage keeps bytes, not only UTF-8 text: what was set comes back unchanged after a restart.
TEST(CloudAccessorGoogleTest, TextThatIsNotUtf8ComesBackByteForByteAfterARestart) {
    // Declared before both engines so that the directory outlives them; the second engine finds
    // there what the first one stored.
    TestSupport::TempDirectory dir;
    TestSupport::HeadlessEngine::Options options;
    options.dataDirectory = dir.Path();
    {
        TestSupport::HeadlessEngine engine({}, options);
        engine.Step(1);
        Keld::Save::CloudAccessorGoogle cloud;
        // The bytes 0xff and 0xfe never occur in valid UTF-8, so storage that converted or checked
        // text would alter them. The key below has such a byte as well.
        cloud.SetString("bad", "\xff\xfe");
        cloud.SetInt("key\xff", 3);
        EXPECT_EQ(cloud.GetString("bad"), "\xff\xfe");
        engine.Runtime().Quit();
    }
    // The capture starts before the second engine, so a warning raised while it loads the stored
    // values is counted too.
    TestSupport::LogCapture log;
    TestSupport::HeadlessEngine engine({}, options);
    engine.Step(1);
    Keld::Save::CloudAccessorGoogle cloud;
    EXPECT_EQ(cloud.GetString("bad"), "\xff\xfe");
    EXPECT_EQ(cloud.GetInt("key\xff"), 3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST(KeychainAccessTest, EveryOperationRefusesWithItsOwnText) {
    // The framework's invalid-operation error, the one the adverts raise too.
    auto message = [](auto&& call) -> std::string {
        try {
            call();
        } catch (const Keld::InvalidOperationError& e) {
            return e.what();
        } catch (const std::exception& e) {
            // The prefix makes the comparison fail for an error of the wrong type, even if its
            // text is right.
            return std::string("another error: ") + e.what();
        }
        return "no error";
    };
    using Keld::Save::KeychainAccess;
    // Empty, plain and non-UTF-8 arguments give the same refusal, so the message does not depend
    // on what was passed.
    for (const char* arg : {"", "service", "\xff"}) {
        EXPECT_EQ(message([&] { KeychainAccess::GetKeychainPassword(arg, arg); }),
                  "Cannot access keychain information on this platform (attempted to GET keychain password)");
        EXPECT_EQ(message([&] { KeychainAccess::SetKeychainPassword(arg, arg, arg); }),
                  "Cannot access keychain information on this platform (attempted to SET keychain password)");
        EXPECT_EQ(
            message([&] { KeychainAccess::DeleteKeychainPassword(arg, arg); }),
            "Cannot access keychain information on this platform (attempted to DELETE keychain password)");
    }
}

TEST(SaveOrderSettingsTest, TheShippedAssetLoadsAndTheOrderIsKept) {
    TestSupport::HeadlessEngine engine;
    const auto shipped = Keld::KeldResourcesHelper::LoadObject<Keld::Save::SaveOrderSettings>();
    ASSERT_NE(shipped, nullptr);
    EXPECT_TRUE(shipped->SaveHandlerTypesOrder().empty());
    // The repeated "Cloud" must stay: the asset holds a sequence, not a set, and loading neither
    // sorts it nor removes duplicates.
    const auto filled = Keld::Save::SaveOrderSettings::FromAssetText(
        R"({"saveHandlerTypesOrder":["Cloud","Local","Cloud"]})");
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(filled->SaveHandlerTypesOrder(), (std::vector<std::string>{"Cloud", "Local", "Cloud"}));

    TestSupport::LogCapture log;
    // Empty text, cut-off JSON, a string in place of the list and a number in place of a name:
    // each gives null and one warning, hence the count of 4.
    for (const char* broken :
         {"", "{", R"({"saveHandlerTypesOrder":"Cloud"})", R"({"saveHandlerTypesOrder":[1]})"}) {
        EXPECT_EQ(Keld::Save::SaveOrderSettings::FromAssetText(broken), nullptr) << broken;
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "SaveOrderSettings asset is not valid"), 4);
}

TEST(RemoteUserSerializedDataTest, SharesTheMapItWasGiven) {
    auto entries = std::make_shared<RemoteUserSerializedData::Entries>();
    const RemoteUserSerializedData data(entries);
    // The entry is added after the object was built, and it shows up only because the map is
    // shared and not copied.
    entries->emplace("level", "3");
    EXPECT_EQ(data.DataEntries->at("level"), "3");
}
