#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "framework/adverts/AdType.h"
#include "framework/adverts/PlatformAdvertIdCollection.h"

namespace Keld::Adverts {

/// The advert system's settings asset ("Keld/AdvertSettings" in the resources). Read-only at run time.
///
/// Asset format (JSON): `autoCacheTypes` (kind names), `appId`, `securityToken`, `rewardedId`,
/// `bannerId`, `interstitialId` (each `{"advertIds": [{"runtimePlatform": "LinuxPlayer", "id": "...",
/// "testId": "...", "useTest": true}]}`), `editorFailRequestDummyAds` (bool). A field left out keeps the
/// value of a newly created asset.
class AdvertSettings {
public:
    AdvertSettings() = default;

    /// Kinds the controller keeps loaded in advance; a new asset keeps rewarded videos only.
    const std::vector<AdType>& AutoCacheTypes() const { return autoCacheTypes_; }
    const PlatformAdvertIdCollection& AppId() const { return appId_; }
    const PlatformAdvertIdCollection& SecurityToken() const { return securityToken_; }
    const PlatformAdvertIdCollection& RewardedId() const { return rewardedId_; }
    const PlatformAdvertIdCollection& BannerId() const { return bannerId_; }
    const PlatformAdvertIdCollection& InterstitialId() const { return interstitialId_; }
    /// Inside the editor every placeholder request fails.
    bool EditorFailRequestDummyAds() const { return editorFailRequestDummyAds_; }

    /// The asset read from its JSON text; null (with a warning) when the text is not a valid asset.
    static std::shared_ptr<AdvertSettings> FromAssetText(std::string_view text);

private:
    std::vector<AdType> autoCacheTypes_{AdType::VideoReward};
    PlatformAdvertIdCollection appId_;
    PlatformAdvertIdCollection securityToken_;
    PlatformAdvertIdCollection rewardedId_;
    PlatformAdvertIdCollection bannerId_;
    PlatformAdvertIdCollection interstitialId_;
    bool editorFailRequestDummyAds_ = false;
};

}  // namespace Keld::Adverts
