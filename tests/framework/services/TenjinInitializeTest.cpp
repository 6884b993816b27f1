/*
 * Runs the attribution component inside a headless engine and watches three outputs: the client's
 * connect count, the outbox file and the captured log. A checked key goes into the component when
 * the scene is built, and start and resume then lead to connects on the client shared for that
 * key. A key of the wrong form switches the feature off with a warning. In both cases the key
 * itself must not show up in the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/services/AttributionKey.h"
#include "framework/services/TenjinInitialize.h"
#include "platform/attribution/AttributionService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogLevel.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Keld::ThirdPartySupport::AttributionKey;

// 26 letters and 6 digits, the 32 characters a valid key needs.
constexpr const char* TestKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

Engine::BuildList SceneWith(std::string key) {
    Engine::BuildList list;
    // The key is captured by value because the scene is built later, after this function's
    // parameter is gone.
    list.Add("Game", [key](Engine::Scene&) {
        Engine::GameObject::Create("Attribution").AddComponent<TenjinInitialize>(AttributionKey::Check(key));
    });
    return list;
}

// Each record takes one line. A missing file gives 0, since getline fails at once on a stream that
// did not open.
int OutboxLines(const std::filesystem::path& dataDirectory) {
    std::ifstream in(dataDirectory / "attribution-outbox.jsonl");
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

// Reads each file whole and in binary, so the search sees the bytes as stored. The root must
// exist, or the directory iterator throws.
bool AnyFileContains(const std::filesystem::path& root, const std::string& text) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (content.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(TenjinInitializeTest, ConnectsOnTheFirstFrameAndOnEveryResumeButNeverOnPause) {
    // Declared before the engine, so messages from its construction are captured and the capture
    // outlives it.
    TestSupport::LogCapture log;
    TestSupport::HeadlessEngine engine(SceneWith(TestKey));
    Attribution::AttributionClient& client = Attribution::AttributionService::GetInstance(TestKey);
    // Several frames but one connect: it is tied to the start, not to each frame.
    engine.Step(3);
    EXPECT_EQ(client.ConnectCount(), 1);

    engine.Backend().SimulatePause(true);
    engine.Step(3);
    EXPECT_EQ(client.ConnectCount(), 1) << "going to the background makes no call";
    engine.Backend().SimulatePause(false);
    engine.Step(1);
    EXPECT_EQ(client.ConnectCount(), 2);
    engine.Backend().SimulatePause(true);
    engine.Step(1);
    engine.Backend().SimulatePause(false);
    engine.Step(1);
    EXPECT_EQ(client.ConnectCount(), 3);
    EXPECT_EQ(&Attribution::AttributionService::GetInstance(TestKey), &client) << "one client per key";
    // Three connects, three lines: the start and two resumes.
    EXPECT_EQ(OutboxLines(engine.DataDirectory()), 3);

    engine.Runtime().Quit();  // preference storage and anything else written on quit
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(TestKey), std::string::npos) << line.text;
    // Covers the outbox too, so its records must not carry the key.
    EXPECT_FALSE(AnyFileContains(engine.DataDirectory(), TestKey));
}

TEST(TenjinInitializeTest, AMissingOrMalformedKeyLeavesAttributionOffWithOneWarningThatHidesIt) {
    // Lower-case letters, a wrong length, a character outside the alphabet: each looks like a near miss.
    for (const std::string& key :
         {std::string(), std::string("abcdefghijklmnopqrstuvwxyz012345"),
          std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"), std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234-")}) {
        // Traces the length and not the key: 0, 32, 31 and 32.
        SCOPED_TRACE(key.size());
        TestSupport::LogCapture log;
        TestSupport::HeadlessEngine engine(SceneWith(key));
        engine.Step(2);
        // A resume is the other moment that would connect, so it is tried as well and must neither
        // connect nor warn again.
        engine.Backend().SimulatePause(false);
        engine.Step(2);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Attribution is off"), 1);
        // Searching for an empty string matches at position 0 of any line, so this check would
        // fail for the empty key.
        if (!key.empty()) {
            for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(key), std::string::npos);
        }
        EXPECT_EQ(Attribution::AttributionService::GetInstance(key).ConnectCount(), 0);
        EXPECT_FALSE(std::filesystem::exists(engine.DataDirectory() / "attribution-outbox.jsonl"));
    }
}

TEST(TenjinInitializeTest, TheBuildKeyIsCheckedOnceForTheWholeProcess) {
    TestSupport::LogCapture log;
    Engine::BuildList list;
    list.Add("Game", [](Engine::Scene&) {
        // Without an argument the components take the key of the build, and two of them would
        // expose a warning given per component.
        Engine::GameObject::Create("A").AddComponent<TenjinInitialize>();
        Engine::GameObject::Create("B").AddComponent<TenjinInitialize>();
    });
    TestSupport::HeadlessEngine engine(std::move(list));
    engine.Step(2);
    // The build running the test may or may not carry a valid key, so the expected count is
    // derived from it.
    const int expected = AttributionKey::FromBuild().IsValid() ? 0 : 1;
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Attribution is off"), expected);
}

TEST(AttributionKeyTest, AcceptsOnlyThirtyTwoUpperCaseLettersAndDigits) {
    EXPECT_TRUE(AttributionKey::HasKeyFormat(TestKey));
    EXPECT_TRUE(AttributionKey::HasKeyFormat("00000000000000000000000000000000"));
    // An empty key, 33 characters, a trailing space, a stray byte, and a letter outside ASCII. The
    // last is 31 characters but 32 bytes in UTF-8, so a check of byte length alone would let it
    // through.
    for (const char* bad : {"", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234 ",
                            "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234\xc3", "ÄBCDEFGHIJKLMNOPQRSTUVWXYZ01234"}) {
        EXPECT_FALSE(AttributionKey::HasKeyFormat(bad)) << bad;
    }
}

TEST(AttributionClientTest, TheOutboxKeepsOnlyTheNewestLines) {
    TestSupport::HeadlessEngine engine;
    engine.Step(1);
    Attribution::AttributionClient& client = Attribution::AttributionService::GetInstance(TestKey);
    // Five connects more than the outbox holds, so it must have been trimmed to end at exactly its
    // capacity.
    for (int i = 0; i < Attribution::AttributionClient::OutboxCapacity + 5; ++i) client.Connect();
    EXPECT_EQ(OutboxLines(engine.DataDirectory()), Attribution::AttributionClient::OutboxCapacity);
    EXPECT_NE(&Attribution::AttributionService::GetInstance("ANOTHERKEY000000000000000000000X"), &client);
}
