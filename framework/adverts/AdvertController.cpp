#include "framework/adverts/AdvertController.h"

#include <algorithm>

#include "framework/adverts/AdvertActivity.h"
#include "framework/adverts/AdvertSettings.h"
#include "framework/adverts/DummyAd.h"
#include "framework/core/KeldResourcesHelper.h"
#include "framework/core/SceneLoader.h"
#include "framework/general/SetTimer.h"
#include "framework/helper/AssemblyHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"

namespace Keld::Adverts {

const Engine::StartupInitializer AdvertController::initializer_{&AdvertController::Initialize};
const Engine::ProcessStateReset AdvertController::resetForTests_{&AdvertController::ResetForTests};
// The activity reports belong to the adapter's bookkeeping; they are cleared with it.
static const Engine::ProcessStateReset activityResetForTests{[] { AdvertActivity::PhaseAction.Clear(); }};

namespace {

constexpr const char* noPlatformMessage = "Advert system has no advert platform";

void Call(const AdvertController::Callback& callback) {
    if (callback) callback();
}

void Call(const AdvertController::ErrorCallback& callback, const std::string& message) {
    if (callback) callback(message);
}

}  // namespace

// Each early return comes before the adapter is initialized and before the scene subscription, so
// a start-up that stops early sets off no pre-load.
void AdvertController::Initialize() {
    dummyAdTemplate_ = Engine::Resources::LoadTemplate("Canvas(DummyAd)");
    advertSettings_ = KeldResourcesHelper::LoadObject<AdvertSettings>();
    if (!advertSettings_) {
        Engine::Log::Warning("No AdvertSettings found. Create settings through the Keld menu");
        return;
    }
    std::vector<std::shared_ptr<IAdvertPlatform>> candidates =
        Helper::AssemblyHelper::CreateInstancesOf<IAdvertPlatform>();
    if (candidates.size() > 1) {
        Engine::Log::Error(
            "More than one advert platform detected in assembly. Ensure only one is available");
        return;
    }
    if (candidates.empty()) {
        Engine::Log::Error("No IAdvertPlatform implementations found in assembly. Required for ad system");
        return;
    }
    const std::vector<AdType>& cached = advertSettings_->AutoCacheTypes();
    autoCacheAdTypesLookup_.clear();
    // Gives each kind one entry whatever the settings list holds: with only Banner listed, the
    // result is Interstitial false, VideoReward false, Banner true. It is filled before the
    // adapter starts, because the ready report reads it through RefreshAutoCache.
    for (AdType kind : {AdType::Interstitial, AdType::VideoReward, AdType::Banner}) {
        autoCacheAdTypesLookup_.emplace_back(kind,
                                             std::find(cached.begin(), cached.end(), kind) != cached.end());
    }
    // Assigning over the old pointer could free an adapter that the network still reports to, so
    // it is moved aside first.
    RetirePlatform();
    advertPlatform_ = std::move(candidates.front());
    advertPlatform_->Initialize(&AdvertController::OnInitializationComplete,
                                advertSettings_->AppId().GetCurrentPlatformId(),
                                advertSettings_->SecurityToken().GetCurrentPlatformId(),
                                advertSettings_->BannerId().GetCurrentPlatformId(),
                                advertSettings_->InterstitialId().GetCurrentPlatformId(),
                                advertSettings_->RewardedId().GetCurrentPlatformId());
    SceneLoader::LoadedFirstValidSceneAction.Add(&AdvertController::OnLoadedFirstValidScene);
}

// An adapter lives for the process: the network's reports refer to it long after a request. When a
// second engine in the same process sets the controller up again, the old adapter is retired, not freed.
void AdvertController::RetirePlatform() {
    static std::vector<std::shared_ptr<IAdvertPlatform>> retired;
    if (advertPlatform_) retired.push_back(std::move(advertPlatform_));
    advertPlatform_.reset();
}

void AdvertController::ResetForTests() {
    InitializeCompleteAction.Clear();
    AdDisplayStartAction.Clear();
    AdDisplayCompleteAction.Clear();
    AdDisplayCancelledByUserAction.Clear();
    AdDisplayFailedAction.Clear();
    RetirePlatform();
    advertSettings_.reset();
    autoCacheAdTypesLookup_.clear();
    dummyAdTemplate_ = nullptr;
    hasDummyAd_ = false;
    hasInitialized_ = false;
}

// The adapter hands its ready report to the main thread, so this and OnLoadedFirstValidScene never run
// at the same time: whichever comes second starts the first pre-load, exactly once.
void AdvertController::OnInitializationComplete() {
    // Before the first valid scene the refresh is skipped, and the flag below leaves the start to
    // OnLoadedFirstValidScene. Otherwise the pre-load is requested before subscribers hear that
    // the network is ready.
    if (SceneLoader::HasLoadedValidScene()) RefreshAutoCache();
    hasInitialized_ = true;
    InitializeCompleteAction.Invoke();
}

void AdvertController::OnLoadedFirstValidScene() {
    if (!hasInitialized_) return;
    General::SetTimer::StartTimer(0.1f, &AdvertController::RefreshAutoCache,
                                  std::string("Advert_Start_Auto_Cache_Delay_Timer"), true);
}

bool AdvertController::IsAutoCaching(AdType adType) {
    for (const auto& [kind, value] : autoCacheAdTypesLookup_) {
        if (kind == adType) return value;
    }
    return false;
}

// A kind on screen waits for its display to end (which refreshes again): a load beside a video on screen
// shares the network's one rewarded video with it, and a banner load would only replace the banner shown.
void AdvertController::RefreshAutoCache() {
    const auto lookup = autoCacheAdTypesLookup_;
    for (const auto& [kind, value] : lookup) {
        if (value && !HasAdOfType(kind) && !IsAdOfTypeRequested(kind) && !DisplayingAdOfType(kind))
            AutoCacheRequestAd(kind);
    }
}

void AdvertController::AutoCacheRequestAd(AdType adType) {
    // The retry timer survives scene loads: a game restarts by reloading its scene, and a retry lost
    // with the old scene would end the pre-load cycle for the rest of the session.
    RequestAd(adType, {}, [](const std::string&) {
        // The retry refreshes all enabled kinds, not just the failed one, and skips any that has
        // been loaded or requested during the 10 seconds.
        General::SetTimer::StartTimer(10.0f, &AdvertController::RefreshAutoCache, std::nullopt, true);
    });
}

bool AdvertController::InPlaceholderMode() {
    return advertPlatform_ && Engine::Application::IsEditor() && advertPlatform_->RequiresDummyAdInEditor();
}

bool AdvertController::FailRequestDummyAds() {
    return advertSettings_ && advertSettings_->EditorFailRequestDummyAds();
}

bool AdvertController::IsInitialized() {
    return advertPlatform_ && advertPlatform_->IsInitialized();
}

std::string AdvertController::GetCurrentAdProviderName(AdType adType) {
    if (!advertPlatform_) return "Unknown";
    const std::optional<std::string> name = advertPlatform_->GetCurrentAdProviderName(adType);
    if (!name) return "Unknown";
    return name->size() > 32 ? name->substr(0, 32) : *name;
}

void AdvertController::AddTestDevice(std::string deviceId) {
    if (advertPlatform_) advertPlatform_->AddTestDevice(std::move(deviceId));
}

bool AdvertController::IsAdOfTypeRequested(AdType adType, const Tag& placementTag) {
    // Asks the adapter in placeholder mode too; a placeholder request ends inside RequestAd, so
    // there is none to report as pending.
    return advertPlatform_ && advertPlatform_->IsAdOfTypeRequested(adType, placementTag);
}

bool AdvertController::HasAdOfType(AdType adType, const Tag& placementTag) {
    if (InPlaceholderMode()) return hasDummyAd_;
    return advertPlatform_ && advertPlatform_->HasAdOfType(adType, placementTag);
}

bool AdvertController::DisplayingAdOfType(AdType adType) {
    return advertPlatform_ && advertPlatform_->DisplayingAdOfType(adType);
}

bool AdvertController::HidingAdOfType(AdType adType) {
    return advertPlatform_ && advertPlatform_->HidingAdOfType(adType);
}

void AdvertController::HideAd(AdType adType, bool hidden) {
    if (advertPlatform_) advertPlatform_->HideAd(adType, hidden);
}

void AdvertController::CloseAd(AdType adType) {
    if (advertPlatform_) advertPlatform_->CloseAd(adType);
}

BannerPosition AdvertController::GetBannerPosition() {
    return advertPlatform_ ? advertPlatform_->GetBannerPosition() : BannerPosition::Bottom;
}

void AdvertController::SetBannerPosition(BannerPosition position) {
    if (advertPlatform_) advertPlatform_->SetBannerPosition(position);
}

void AdvertController::RequestAd(AdType adType, Callback complete, ErrorCallback failed,
                                 const Tag& placementTag) {
    if (!advertPlatform_) {
        Call(failed, noPlatformMessage);
        return;
    }
    if (InPlaceholderMode()) {
        // Both outcomes here run before RequestAd returns, so a caller must have its own state
        // ready before the call. A forced failure leaves hasDummyAd_ as it was.
        if (FailRequestDummyAds()) {
            Call(failed, "Forced Dummy Ad Fail");
        } else {
            // Set before the callback, so that a caller can display the placeholder from inside
            // complete.
            hasDummyAd_ = true;
            Call(complete);
        }
        return;
    }
    advertPlatform_->RequestAd(
        adType, [complete] { Call(complete); },
        [failed](const std::string& message) { Call(failed, message); }, placementTag);
}

void AdvertController::DisplayAd(AdType adType, Callback adFullyWatched, Callback userCancelled,
                                 ErrorCallback completionError, RewardCallback rewardGiven,
                                 const Tag& placementTag) {
    if (!advertPlatform_) {
        Call(completionError, noPlatformMessage);
        return;
    }
    if (!HasAdOfType(adType)) {
        Call(completionError, "No ad cached: " + ToString(adType));
        return;
    }
    auto info = std::make_shared<const AdDisplayInfo>(adType, placementTag);
    AdDisplayStartAction.Invoke(info);

    // A display ends once: the first outcome wins, and the end step releases the caller's callbacks and
    // refreshes the pre-load. An adapter or a placeholder that reports twice raises nothing more.
    struct Record {
        Callback adFullyWatched;
        Callback userCancelled;
        ErrorCallback completionError;
        bool ended = false;
    };
    auto record = std::make_shared<Record>(
        Record{std::move(adFullyWatched), std::move(userCancelled), std::move(completionError)});
    auto end = [record] {
        if (record->ended) return false;
        record->ended = true;
        return true;
    };
    auto endStep = [record] {
        record->adFullyWatched = {};
        record->userCancelled = {};
        record->completionError = {};
        RefreshAutoCache();
    };
    Callback watched = [record, info, end, endStep] {
        if (!end()) return;
        Call(record->adFullyWatched);
        AdDisplayCompleteAction.Invoke(info);
        endStep();
    };
    Callback cancelled = [record, info, end, endStep] {
        if (!end()) return;
        Call(record->userCancelled);
        AdDisplayCancelledByUserAction.Invoke(info);
        endStep();
    };
    ErrorCallback error = [record, info, end, endStep](const std::string& message) {
        if (!end()) return;
        Call(record->completionError, message);
        AdDisplayFailedAction.Invoke(info);
        endStep();
    };

    if (InPlaceholderMode()) {
        DisplayDummyAd(std::move(watched), std::move(cancelled), std::move(error));
        return;
    }
    advertPlatform_->DisplayAd(adType, std::move(watched), std::move(cancelled), std::move(error),
                               std::move(rewardGiven), placementTag);
}

void AdvertController::DisplayDummyAd(Callback onComplete, Callback onUserCancelled, ErrorCallback onFail) {
    if (!dummyAdTemplate_) {
        // Without its template the placeholder cannot be shown: report the display as failed rather than
        // leave the caller waiting for an outcome that never comes.
        Engine::Log::Error("No placeholder advert template found: Canvas(DummyAd)");
        hasDummyAd_ = false;
        Call(onFail, "Dummy Ad Failed");
        return;
    }
    Engine::GameObject& copy = Engine::Instantiate(*dummyAdTemplate_);
    DummyAd* dummy = copy.GetComponent<DummyAd>();
    if (dummy) {
        Engine::Ref<DummyAd> self(dummy);
        // The copy goes only at the end of the frame, so its buttons still answer until then: the first
        // press is the display's outcome, and closes it.
        auto ended = std::make_shared<bool>(false);
        auto end = [ended] {
            if (*ended) return false;
            *ended = true;
            return true;
        };
        auto close = [self] {
            if (DummyAd* d = self.Get()) d->Close();
        };
        dummy->completeAction.Add([onComplete, end, close] {
            if (!end()) return;
            Call(onComplete);
            close();
        });
        dummy->closeEarlyAction.Add([onUserCancelled, end, close] {
            if (!end()) return;
            Call(onUserCancelled);
            close();
        });
        dummy->failedAction.Add([onFail, end, close] {
            if (!end()) return;
            Call(onFail, "Dummy Ad Failed");
            close();
        });
        // Gone with its scene before any button: without an outcome the caller (who may hold the game's
        // clock) would wait for good, and no refresh would ask for the next placeholder.
        dummy->destroyedAction.Add([onFail, end] {
            if (end()) Call(onFail, "Dummy Ad was destroyed before it ended");
        });
    }
    hasDummyAd_ = false;
}

void AdvertController::RequestAndDisplayAd(AdType adType, Callback adFullyWatched, Callback userCancelled,
                                           ErrorCallback failed, RewardCallback rewardGiven,
                                           const Tag& placementTag) {
    if (!advertPlatform_) {
        Call(failed, noPlatformMessage);
        return;
    }
    if (InPlaceholderMode()) {
        // No request comes first here, so neither hasDummyAd_ nor the forced-failure setting
        // affects this placeholder. The callbacks are handed over unwrapped, so the pre-load is
        // refreshed right after the call and not by an outcome.
        DisplayDummyAd(std::move(adFullyWatched), std::move(userCancelled), std::move(failed));
        RefreshAutoCache();
        return;
    }
    advertPlatform_->RequestAndDisplayAd(
        adType,
        [adFullyWatched] {
            Call(adFullyWatched);
            RefreshAutoCache();
        },
        [userCancelled] {
            Call(userCancelled);
            RefreshAutoCache();
        },
        [failed](const std::string& message) {
            Call(failed, message);
            // This also follows a failed load. The pre-load is requested at once, and should that
            // fail as well, its own timer spaces the next try by 10 seconds.
            RefreshAutoCache();
        },
        std::move(rewardGiven), placementTag);
}

}  // namespace Keld::Adverts
