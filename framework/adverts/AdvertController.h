#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/adverts/AdType.h"
#include "framework/adverts/BannerPosition.h"
#include "framework/adverts/IAdvertPlatform.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/ProcessStateReset.h"
#include "platform/engine/StartupInitializer.h"

namespace Engine {
class GameObject;
}

namespace Keld::Adverts {

class AdvertSettings;

/// The single entry point of the advert system: a static facade over the one ad network adapter found
/// in the program at start-up, with the settings' ids, automatic pre-loading (the settings' kinds are
/// requested again whenever none is loaded, loading or on screen; a failed request is retried after
/// 10 s) and, in the editor, placeholder adverts (`DummyAd`) instead of the network.
///
/// Main thread only, like its callbacks: the adapter delivers every outcome there. A callback argument
/// may be empty; an empty callback is skipped. If start-up stopped early (no settings, not exactly one
/// adapter) there is no adapter: queries answer false, requests and displays report
/// "Advert system has no advert platform" through their error callback, the rest does nothing.
class AdvertController {
public:
    AdvertController() = delete;

    using Callback = IAdvertPlatform::Callback;
    using ErrorCallback = IAdvertPlatform::ErrorCallback;
    using RewardCallback = IAdvertPlatform::RewardCallback;
    using Tag = IAdvertPlatform::Tag;

    /// One display through `DisplayAd`; every list of that display receives the same instance.
    class AdDisplayInfo {
    public:
        AdDisplayInfo(Keld::Adverts::AdType adType, Tag placementTag)
            : AdType(adType), PlacementTag(std::move(placementTag)) {}
        const Keld::Adverts::AdType AdType;
        /// May be missing.
        const Tag PlacementTag;
    };
    using DisplayInfo = std::shared_ptr<const AdDisplayInfo>;

    /// Raised once, when the adapter reports that the network is ready.
    static inline Engine::CallbackList<> InitializeCompleteAction;
    /// A display through `DisplayAd` begins.
    static inline Engine::CallbackList<const DisplayInfo&> AdDisplayStartAction;
    /// That display ended with the advert fully watched.
    static inline Engine::CallbackList<const DisplayInfo&> AdDisplayCompleteAction;
    /// That display ended because the user cancelled it.
    static inline Engine::CallbackList<const DisplayInfo&> AdDisplayCancelledByUserAction;
    /// That display failed.
    static inline Engine::CallbackList<const DisplayInfo&> AdDisplayFailedAction;

    /// The adapter's answer: the network has reported ready.
    static bool IsInitialized();
    /// The adapter's answer, "Unknown" when it answers nothing, cut to its first 32 characters.
    static std::string GetCurrentAdProviderName(Keld::Adverts::AdType adType);
    static void AddTestDevice(std::string deviceId);
    static bool IsAdOfTypeRequested(Keld::Adverts::AdType adType, const Tag& placementTag = std::nullopt);
    /// In placeholder mode whether a placeholder counts as loaded (the same for every kind).
    static bool HasAdOfType(Keld::Adverts::AdType adType, const Tag& placementTag = std::nullopt);
    static bool DisplayingAdOfType(Keld::Adverts::AdType adType);
    static bool HidingAdOfType(Keld::Adverts::AdType adType);
    /// Loads an advert; exactly one of `complete` or `failed(message)` follows.
    static void RequestAd(Keld::Adverts::AdType adType, Callback complete, ErrorCallback failed,
                          const Tag& placementTag = std::nullopt);
    /// Shows a loaded advert. Without one, only `completionError` runs ("No ad cached: " + kind).
    /// The caller's callback runs before the matching list; the pre-load is refreshed afterwards.
    static void DisplayAd(Keld::Adverts::AdType adType, Callback adFullyWatched = {},
                          Callback userCancelled = {}, ErrorCallback completionError = {},
                          RewardCallback rewardGiven = {}, const Tag& placementTag = std::nullopt);
    /// Errors of the adapter pass through unchanged.
    static void HideAd(Keld::Adverts::AdType adType, bool hidden = true);
    static void CloseAd(Keld::Adverts::AdType adType);
    static Keld::Adverts::BannerPosition GetBannerPosition();
    static void SetBannerPosition(Keld::Adverts::BannerPosition position);
    /// Loads and then shows; raises none of the display lists. One outcome always follows: `failed` when
    /// the load fails or the display is refused (an advert of the kind is already on screen).
    static void RequestAndDisplayAd(Keld::Adverts::AdType adType, Callback adFullyWatched,
                                    Callback userCancelled, ErrorCallback failed,
                                    RewardCallback rewardGiven = {}, const Tag& placementTag = std::nullopt);

private:
    // Between tests (see Engine::ProcessStateReset): the state before start-up, no
    // subscribers. An adapter that was set up is retired, not freed: the network's late reports may still
    // refer to it.
    static void ResetForTests();
    static void Initialize();
    static void RetirePlatform();
    static void OnLoadedFirstValidScene();
    static void OnInitializationComplete();
    static bool IsAutoCaching(Keld::Adverts::AdType adType);
    static void RefreshAutoCache();
    static void AutoCacheRequestAd(Keld::Adverts::AdType adType);
    static void DisplayDummyAd(Callback onComplete, Callback onUserCancelled, ErrorCallback onFail);
    static bool InPlaceholderMode();
    static bool FailRequestDummyAds();

    static inline std::shared_ptr<IAdvertPlatform> advertPlatform_;
    static inline std::shared_ptr<AdvertSettings> advertSettings_;
    // Kinds in the order they were added: Interstitial, VideoReward, Banner.
    static inline std::vector<std::pair<Keld::Adverts::AdType, bool>> autoCacheAdTypesLookup_;
    static inline Engine::GameObject* dummyAdTemplate_ = nullptr;  // templates live until the engine goes
    static inline bool hasDummyAd_ = false;
    static inline bool hasInitialized_ = false;
    static const Engine::StartupInitializer initializer_;
    static const Engine::ProcessStateReset resetForTests_;
};

}  // namespace Keld::Adverts
