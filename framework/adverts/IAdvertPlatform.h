#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/adverts/AdType.h"
#include "framework/adverts/BannerPosition.h"

namespace Keld::Adverts {

/// An ad network adapter. The advert controller creates one instance of the program's one concrete
/// implementation (it needs a public parameterless constructor) and drives it only through this.
///
/// Every callback may be empty; an empty callback is skipped. Outcome callbacks of requests and displays
/// run on the main thread. Calls come from the main thread. Placement tags may be ignored.
class IAdvertPlatform {
public:
    using Callback = std::function<void()>;
    using ErrorCallback = std::function<void(const std::string& message)>;
    using RewardCallback = std::function<void(const std::string& type, double amount)>;
    using Tag = std::optional<std::string>;

    virtual ~IAdvertPlatform() = default;

    /// Starts the network with the resolved ids (any may be missing); `onComplete` follows once, when
    /// the network is ready.
    virtual void Initialize(Callback onComplete, std::optional<std::string> appId,
                            std::optional<std::string> securityToken, std::optional<std::string> bannerId,
                            std::optional<std::string> interstitialId,
                            std::optional<std::string> rewardedId) = 0;
    /// True once the network has reported ready.
    virtual bool IsInitialized() const = 0;
    /// True when, inside the editor, the controller must serve with the placeholder advert instead.
    virtual bool RequiresDummyAdInEditor() const = 0;
    /// The network that supplied the advert of this kind; may be empty or missing.
    virtual std::optional<std::string> GetCurrentAdProviderName(AdType adType) = 0;
    /// Later requests mark this device as a test device.
    virtual void AddTestDevice(std::string deviceId) = 0;
    /// A load of this kind is under way.
    virtual bool IsAdOfTypeRequested(AdType adType, const Tag& placementTag) const = 0;
    /// An advert of this kind is loaded and can be displayed now.
    virtual bool HasAdOfType(AdType adType, const Tag& placementTag) const = 0;
    /// An advert of this kind is on screen.
    virtual bool DisplayingAdOfType(AdType adType) const = 0;
    /// An advert of this kind is on screen but hidden.
    virtual bool HidingAdOfType(AdType adType) const = 0;
    /// Starts a load; exactly one of `complete` or `failed(message)` follows.
    virtual void RequestAd(AdType adType, Callback complete, ErrorCallback failed,
                           const Tag& placementTag) = 0;
    /// Shows a loaded advert; `rewardGiven` gets the reward's type and amount (rewarded videos only).
    virtual void DisplayAd(AdType adType, Callback adFullyWatched, Callback userCancelled,
                           ErrorCallback completionError, RewardCallback rewardGiven,
                           const Tag& placementTag) = 0;
    /// Hides (true) or shows again (false) an advert that is on screen.
    virtual void HideAd(AdType adType, bool hidden) = 0;
    /// Removes an advert from the screen.
    virtual void CloseAd(AdType adType) = 0;
    virtual BannerPosition GetBannerPosition() const = 0;
    /// Moves the banner.
    virtual void SetBannerPosition(BannerPosition position) = 0;
    /// Loads an advert and shows it once the load has succeeded.
    virtual void RequestAndDisplayAd(AdType adType, Callback adFullyWatched, Callback userCancelled,
                                     ErrorCallback failed, RewardCallback rewardGiven,
                                     const Tag& placementTag) = 0;
};

}  // namespace Keld::Adverts
