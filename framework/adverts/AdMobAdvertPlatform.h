#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/adverts/IAdvertPlatform.h"
#include "platform/adnet/AdPosition.h"
#include "platform/adnet/AdRequest.h"

namespace AdNetwork {
class AdObject;
class BannerView;
class InterstitialAd;
}  // namespace AdNetwork

namespace Keld::Adverts {

class RewardedLoadGate;
class ThreadSyncCallbacks;

/// The adapter over the ad network's client library (platform/adnet).
///
/// It keeps its own account of each kind in four sets (requested, loaded, displayed, hidden) and
/// answers from them alone. The library reports on its own thread; there the adapter logs and updates
/// the sets, and hands every callback of its caller to the main thread through `ThreadSyncCallbacks`
/// (a pool of five 0.02 s thread-sync timers), as it does the network's ready report.
///
/// A display has one outcome: the first report that ends it (closed, or failed) is posted, later ones are
/// ignored, and the kind leaves the displayed set with it. The shared rewarded video reports a failed
/// load of the next video and a failure of the one on screen alike; while a load of the video is under
/// way, such a report is that load's, and the video on screen plays on.
///
/// Threads: every public operation is for the main thread. The sets, the cached library objects and the
/// test-device list are shared with the library's thread under one lock; `IsInitialized` is atomic.
/// The display state flags of a rewarded video live on the library's thread only.
/// The adapter must outlive every report of the library, which refers to it: it lives for the process.
class AdMobAdvertPlatform final : public IAdvertPlatform {
public:
    AdMobAdvertPlatform();
    ~AdMobAdvertPlatform() override;

    /// `appId` and `securityToken` are not used by this network.
    void Initialize(Callback onComplete, std::optional<std::string> appId,
                    std::optional<std::string> securityToken, std::optional<std::string> bannerId,
                    std::optional<std::string> interstitialId,
                    std::optional<std::string> rewardedId) override;
    bool IsInitialized() const override { return isInitialized_.load(); }
    bool RequiresDummyAdInEditor() const override { return true; }
    std::optional<std::string> GetCurrentAdProviderName(AdType adType) override;
    void AddTestDevice(std::string deviceId) override;
    bool IsAdOfTypeRequested(AdType adType, const Tag& placementTag) const override;
    bool HasAdOfType(AdType adType, const Tag& placementTag) const override;
    bool DisplayingAdOfType(AdType adType) const override;
    bool HidingAdOfType(AdType adType) const override;
    void RequestAd(AdType adType, Callback complete, ErrorCallback failed, const Tag& placementTag) override;
    void DisplayAd(AdType adType, Callback adFullyWatched, Callback userCancelled,
                   ErrorCallback completionError, RewardCallback rewardGiven,
                   const Tag& placementTag) override;
    void HideAd(AdType adType, bool hidden) override;
    void CloseAd(AdType adType) override;
    BannerPosition GetBannerPosition() const override;
    void SetBannerPosition(BannerPosition position) override;
    void RequestAndDisplayAd(AdType adType, Callback adFullyWatched, Callback userCancelled,
                             ErrorCallback failed, RewardCallback rewardGiven,
                             const Tag& placementTag) override;

    /// The hand-off to the main thread (tests look at its timers).
    ThreadSyncCallbacks& ThreadSync() { return *threadSync_; }

private:
    struct RewardedDisplay;
    struct LoadUnderWay;

    void InitializeThreadSafeTimers();
    void CallbackOnThreadSafe(std::function<void()> onThreadSafe);
    void RequestBannerAdvert(const AdNetwork::AdRequest& request, Callback complete, ErrorCallback failed);
    void RequestVideoRewardAdvert(const AdNetwork::AdRequest& request, Callback complete,
                                  ErrorCallback failed);
    void RequestInterstitialAdvert(const AdNetwork::AdRequest& request, Callback complete,
                                   ErrorCallback failed);
    void DisplayRewardedAdvert(Callback adFullyWatched, Callback userCancelled, ErrorCallback onFail,
                               RewardCallback rewardGiven);
    void DisplayInterstitialAdvert(Callback adClosed, ErrorCallback onFail);
    std::shared_ptr<AdNetwork::BannerView> BannerViewAccessor();
    std::shared_ptr<AdNetwork::InterstitialAd> InterstitialAccessor();
    /// The interstitial a new load goes to: the cached one, unless that is on screen, in which case a
    /// fresh one takes its place in the cache (the close destroys the one on screen).
    std::shared_ptr<AdNetwork::InterstitialAd> InterstitialForLoad();
    bool Contains(const std::set<AdType>& set, AdType adType) const;
    /// Keeps `abandon`, which ends one request's load as failed, until the adapter destroys `object`.
    void TrackLoad(const AdNetwork::AdObject* object, std::weak_ptr<void> handlers,
                   std::function<void()> abandon);
    /// `object` is being destroyed and reports nothing more: the loads still under way on it end as
    /// failed, or their callers would wait for good. Either thread.
    void AbandonLoadsOn(const AdNetwork::AdObject* object);

    std::atomic<bool> isInitialized_{false};
    std::optional<std::string> bannerId_;
    std::optional<std::string> interstitialId_;
    std::optional<std::string> rewardedId_;
    std::shared_ptr<ThreadSyncCallbacks> threadSync_;
    std::shared_ptr<RewardedLoadGate> rewardedLoadGate_;

    mutable std::mutex mutex_;  // guards what follows, shared with the library's thread
    AdNetwork::AdPosition bannerAdPosition_;
    std::vector<std::string> testDeviceList_;
    std::set<AdType> adRequestedMap_;
    std::set<AdType> adLoadedMap_;
    std::set<AdType> adDisplayedMap_;
    std::set<AdType> adHiddenMap_;
    std::shared_ptr<AdNetwork::BannerView> cachedBannerView_;
    std::shared_ptr<AdNetwork::InterstitialAd> cachedInterstitialAd_;
    std::shared_ptr<AdNetwork::InterstitialAd> shownInterstitialAd_;  // the one on screen, if any
    std::vector<LoadUnderWay> loadsUnderWay_;
};

}  // namespace Keld::Adverts
