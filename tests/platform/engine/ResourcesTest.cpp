/*
 * Checks how resource names are vetted, resolved and cached. A name must pass the path check
 * before text is read from the resource directory, where the name gains a .json ending. A refused
 * name and a missing file both give no value, but only the refusal is logged. Templates come from
 * registered builder functions instead of files, and are copied into the active scene by
 * instantiating them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Engine::Resources;

TEST(ResourcesTest, RefusesUnsafePaths) {
    struct Case {
        const char* path;
        bool safe;
    };
    const Case cases[] = {
        {"Keld/AdvertSettings", true},
        {"a", true},
        {"..", false},
        {"Keld/../secret", false},
        {"/etc/passwd", false},
        {"", false},
        {"a//b", false},
        {"./a", false},
        {"a/..", false},
        {"a\\..\\b", false},
        {"a..b/c", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Resources::IsSafePath(c.path), c.safe) << c.path;
}

TEST(ResourcesTest, LoadsDataAssetsAndRefusesEscapesWithAWarning) {
    TestSupport::TempDirectory dir;
    std::filesystem::create_directories(dir.Path() / "res" / "Keld");
    std::ofstream(dir.Path() / "res" / "Keld" / "Thing.json") << R"({"a":1})";
    // Lies one level above res, so "../secret" would reach a real file if the check let it
    // through; a missing target could not tell refusal from absence.
    std::ofstream(dir.Path() / "secret.json") << "top secret";

    Engine::RuntimeSettings settings;
    settings.dataDirectory = dir.Path() / "data";
    settings.resourceDirectory = dir.Path() / "res";
    Engine::Runtime runtime(std::move(settings), std::make_unique<Engine::HeadlessBackend>());
    TestSupport::LogCapture log;

    EXPECT_EQ(Resources::LoadText("Keld/Thing"), std::optional<std::string>(R"({"a":1})"));
    EXPECT_EQ(Resources::LoadText("Keld/Missing"), std::nullopt);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
    EXPECT_EQ(Resources::LoadText("../secret"), std::nullopt);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "refused"), 1);
}

TEST(ResourcesTest, TemplatesAreBuiltOnceAndNeverWake) {
    static int builds;
    builds = 0;  // each engine builds its templates anew, so a repeated run counts from 0 again
    Resources::RegisterTemplate("Things/Crate", [](Engine::GameObject& root) {
        ++builds;
        Engine::GameObject::Create("Lid", root.GetTransform());
    });
    TestSupport::HeadlessEngine engine;
    engine.Step(1);
    Engine::GameObject* t = Resources::LoadTemplate("Things/Crate");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Name(), "Crate");
    EXPECT_EQ(Resources::LoadTemplate("Things/Crate"), t);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(Resources::LoadTemplate("Things/None"), nullptr);
    Engine::GameObject& copy = Engine::Instantiate(*t);
    // The template's own name is the last segment of its path, and the copy adds "(Clone)" to it.
    EXPECT_EQ(copy.Name(), "Crate(Clone)");
    EXPECT_EQ(copy.ChildCount(), 1u);
    EXPECT_EQ(copy.GetScene(), Engine::SceneManager::GetActiveScene());
}

}  // namespace
