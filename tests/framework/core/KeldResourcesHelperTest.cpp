/*
 * Checks that the resources helper finds assets and object templates by short class name inside
 * the "Keld" folder. Each test gets its own temporary resources folder, filled before the runtime
 * starts, and the asset types below decide through FromAssetText whether they accept a file's
 * text. A null or empty result stands for both a missing file and a refused one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "framework/core/KeldResourcesHelper.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "tests/support/HeadlessEngine.h"

namespace ResourcesFixture {

// A data asset whose text must start with "tuning:".
class TuningAsset {
public:
    static std::shared_ptr<TuningAsset> FromAssetText(std::string_view text) {
        // rfind with position 0 matches only at the start, so this is a prefix test. The prefix
        // has 7 characters, so "tuning:fast" leaves "fast".
        if (text.rfind("tuning:", 0) != 0) return nullptr;
        auto asset = std::make_shared<TuningAsset>();
        asset->value = std::string(text.substr(7));
        return asset;
    }
    std::string value;
};

class BrokenAsset {
public:
    // Applies the same prefix rule, which the "{}" written in SetUp fails: the file exists but its
    // type refuses it.
    static std::shared_ptr<BrokenAsset> FromAssetText(std::string_view text) {
        return TuningAsset::FromAssetText(text) ? std::make_shared<BrokenAsset>() : nullptr;
    }
};

class MissingAsset {
public:
    // Accepts any text, so a null result can only mean that no file was found.
    static std::shared_ptr<MissingAsset> FromAssetText(std::string_view) {
        return std::make_shared<MissingAsset>();
    }
};

class PanelTemplate {};

}  // namespace ResourcesFixture

namespace {

using namespace ResourcesFixture;
using Keld::KeldResourcesHelper;

// A headless engine on a resources folder of the test's own.
class KeldResourcesHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(resources_.Path() / "Keld");
        Write("Keld/TuningAsset.json", "tuning:fast");
        Write("Keld/BrokenAsset.json", "{}");
        // A decoy with the same name outside the framework folder; loading it by mistake would
        // give "outside" instead of "fast".
        Write("TuningAsset.json", "tuning:outside");
        Engine::RuntimeSettings settings;
        settings.dataDirectory = data_.Path();
        settings.resourceDirectory = resources_.Path();
        runtime_ = std::make_unique<Engine::Runtime>(
            std::move(settings), std::make_unique<Engine::HeadlessBackend>(Engine::HeadlessSettings{}));
        runtime_->RunFrame();
    }

    void Write(const std::string& path, const std::string& text) {
        std::ofstream(resources_.Path() / path) << text;
    }

    // Members are destroyed in reverse order, so runtime_ goes before the two directories it was
    // given. Keep it last.
    TestSupport::TempDirectory resources_;
    TestSupport::TempDirectory data_;
    std::unique_ptr<Engine::Runtime> runtime_;
};

TEST_F(KeldResourcesHelperTest, LoadsDataAssetsFromTheFrameworkFolderByShortClassName) {
    TestSupport::LogCapture log;
    const std::shared_ptr<TuningAsset> tuning = KeldResourcesHelper::LoadObject<TuningAsset>();
    ASSERT_NE(tuning, nullptr);
    EXPECT_EQ(tuning->value, "fast");
    // The untyped form returns the raw text, prefix included, because no FromAssetText is applied.
    EXPECT_EQ(KeldResourcesHelper::LoadObject(Engine::TypeOf<TuningAsset>()), "tuning:fast");
    // Missing or refused by its type: none, and no error.
    EXPECT_EQ(KeldResourcesHelper::LoadObject<MissingAsset>(), nullptr);
    EXPECT_FALSE(KeldResourcesHelper::LoadObject(Engine::TypeOf<MissingAsset>()).has_value());
    EXPECT_EQ(KeldResourcesHelper::LoadObject<BrokenAsset>(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(KeldResourcesHelperTest, LoadsObjectTemplatesFromTheFrameworkFolder) {
    // The template is registered under folder plus short class name, and its builder adds one
    // child, which the count below uses as proof that it ran.
    Engine::Resources::RegisterTemplate("Keld/PanelTemplate", [](Engine::GameObject& root) {
        Engine::GameObject::Create("Child", root.GetTransform());
    });
    Engine::GameObject* panel = KeldResourcesHelper::LoadSceneObject(Engine::TypeOf<PanelTemplate>());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ChildCount(), 1u);
    EXPECT_EQ(KeldResourcesHelper::LoadSceneObject(Engine::TypeOf<MissingAsset>()), nullptr);
}

}  // namespace
