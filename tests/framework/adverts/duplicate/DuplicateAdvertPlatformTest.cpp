/*
 * Links one more advert platform next to the adverts module's own and checks that start-up then
 * picks neither. The stub registers itself during static initialisation, so it is known before the
 * test builds its engine. Two frames later the test looks for one logged error, an untouched stub
 * and a controller that answers a display request with an error.
 */
#include <gtest/gtest.h>

#include "framework/adverts/AdvertController.h"
#include "framework/adverts/IAdvertPlatform.h"
#include "platform/engine/BuildList.h"
#include "platform/engine/reflection/TypeRegistry.h"
#include "tests/support/HeadlessEngine.h"

// A second adapter in the adverts module, so that start-up finds two: this executable holds nothing else.

using namespace Keld::Adverts;

namespace {

class SecondAdvertPlatform final : public IAdvertPlatform {
public:
    void Initialize(Callback, std::optional<std::string>, std::optional<std::string>,
                    std::optional<std::string>, std::optional<std::string>,
                    std::optional<std::string>) override {
        ++initialized;
    }
    bool IsInitialized() const override { return false; }
    bool RequiresDummyAdInEditor() const override { return false; }
    std::optional<std::string> GetCurrentAdProviderName(AdType) override { return std::nullopt; }
    void AddTestDevice(std::string) override {}
    bool IsAdOfTypeRequested(AdType, const Tag&) const override { return false; }
    bool HasAdOfType(AdType, const Tag&) const override { return false; }
    bool DisplayingAdOfType(AdType) const override { return false; }
    bool HidingAdOfType(AdType) const override { return false; }
    void RequestAd(AdType, Callback, ErrorCallback, const Tag&) override {}
    void DisplayAd(AdType, Callback, Callback, ErrorCallback, RewardCallback, const Tag&) override {}
    void HideAd(AdType, bool) override {}
    void CloseAd(AdType) override {}
    BannerPosition GetBannerPosition() const override { return BannerPosition::Bottom; }
    void SetBannerPosition(BannerPosition) override {}
    void RequestAndDisplayAd(AdType, Callback, Callback, ErrorCallback, RewardCallback, const Tag&) override {
    }

    // Static because the test never holds an instance of the stub; any start-up that chose it
    // would show up here as 1.
    static inline int initialized = 0;
};

// A namespace-scope object, so the registration happens before the test body runs and needs no
// call from it.
const auto registration =
    Engine::TypeRegistration<SecondAdvertPlatform>("framework_adverts").Implements<IAdvertPlatform>();

TEST(DuplicateAdvertPlatformTest, TwoAdaptersStopStartUpWithAnError) {
    TestSupport::LogCapture log;
    Engine::BuildList list;
    list.Add("Game", [](Engine::Scene&) {});
    TestSupport::HeadlessEngine engine(std::move(list));
    engine.Step(2);
    // Two frames run but one error is expected, so a check repeated every frame would fail here
    // with 2.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                        "More than one advert platform detected in assembly. Ensure only one is available"),
              1);
    EXPECT_EQ(SecondAdvertPlatform::initialized, 0);
    EXPECT_FALSE(AdvertController::IsInitialized());
    std::string error;
    // No frame runs between this call and the check, so the error callback must fire inside
    // DisplayAd itself.
    AdvertController::DisplayAd(AdType::Interstitial, {}, {}, [&](const std::string& m) { error = m; });
    EXPECT_EQ(error, "Advert system has no advert platform");
}

}  // namespace
