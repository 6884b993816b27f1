/*
 * Loads, shows, hides and closes banner, interstitial and rewarded-video adverts through the ad
 * library, and turns the library's events into callbacks for the caller. RequestAd starts a load;
 * its outcome handler, on the library's thread, updates the sets of requested, loaded and
 * displayed kinds under mutex_ and posts the caller's callback to the main thread. DisplayAd moves
 * a kind from loaded to displayed, and the event that ends the display takes it out; a banner
 * instead counts as displayed once its load succeeds. Initialize has to come first, since it
 * creates the hand-over the callbacks go through.
 */
#include "framework/adverts/AdMobAdvertPlatform.h"

#include "framework/adverts/AdvertActivity.h"
#include "framework/adverts/NotImplementedError.h"
#include "framework/adverts/RewardedLoadGate.h"
#include "framework/adverts/ThreadSyncCallbacks.h"
#include "framework/core/InvalidOperationError.h"
#include "framework/core/SceneLoader.h"
#include "platform/adnet/AdSize.h"
#include "platform/adnet/BannerView.h"
#include "platform/adnet/InterstitialAd.h"
#include "platform/adnet/MobileAds.h"
#include "platform/adnet/RewardBasedVideoAd.h"
#include "platform/engine/Log.h"
#include "platform/engine/reflection/TypeRegistry.h"

namespace Keld::Adverts {

namespace {

// The two registrations act through their initialisers when the program starts; nothing below
// reads the variables.
const auto interfaceRegistration =
    Engine::TypeRegistration<IAdvertPlatform>("framework_adverts").AsInterface();
const auto registration =
    Engine::TypeRegistration<AdMobAdvertPlatform>("framework_adverts").Implements<IAdvertPlatform>();

using AdNetwork::AdObject;

constexpr AdNetwork::AdPosition libraryPositions[] = {
    AdNetwork::AdPosition::Top,      AdNetwork::AdPosition::Bottom,     AdNetwork::AdPosition::TopLeft,
    AdNetwork::AdPosition::TopRight, AdNetwork::AdPosition::BottomLeft, AdNetwork::AdPosition::BottomRight,
    AdNetwork::AdPosition::Center};
constexpr BannerPosition ourPositions[] = {BannerPosition::Bottom,     BannerPosition::Top,
                                           BannerPosition::BottomLeft, BannerPosition::BottomRight,
                                           BannerPosition::TopLeft,    BannerPosition::TopRight,
                                           BannerPosition::Center};

// The two lists number their positions differently: convert by name.
BannerPosition FromLibrary(AdNetwork::AdPosition position) {
    for (BannerPosition p : ourPositions) {
        if (ToString(p) == AdNetwork::ToString(position)) return p;
    }
    // Reached when no entry of ourPositions has the same text as the library's position; Bottom is
    // the fallback in both directions.
    return BannerPosition::Bottom;
}

// Must stay the inverse of FromLibrary: SetBannerPosition stores this result and GetBannerPosition
// converts it back. A new position has to be added to both lists, with the same text on both
// sides, or it comes back as Bottom.
AdNetwork::AdPosition ToLibrary(BannerPosition position) {
    for (AdNetwork::AdPosition p : libraryPositions) {
        if (ToString(position) == AdNetwork::ToString(p)) return p;
    }
    return AdNetwork::AdPosition::Bottom;
}

std::string AlreadyDisplayedMessage(AdType adType) {
    return "Ad of type: " + ToString(adType) + ": is already being displayed";
}

std::string TextOf(const AdObject* sender) {
    return sender ? sender->ToString() : std::string();
}

// Callers may leave a callback empty; it is then skipped, since invoking it would throw inside the
// hand-over to the main thread.
void Call(const IAdvertPlatform::Callback& callback) {
    if (callback) callback();
}

void Call(const IAdvertPlatform::ErrorCallback& callback, const std::string& message) {
    if (callback) callback(message);
}

// The two handlers of one load request. The library may raise an outcome on its thread while the main
// thread is still subscribing (an earlier load of the same object can end at any moment), so the ids
// are published under a lock, and whichever side comes second removes the handlers.
class LoadHandlers {
public:
    // Library thread: true for the first outcome of this request only.
    bool Finish() {
        // Test and set happen under one lock, so when a loaded report, a failed report and an
        // abandoned load compete, one caller gets true and the others leave without touching the
        // sets or the caller's callbacks.
        std::lock_guard lock(mutex_);
        if (done_) return false;
        done_ = true;
        return true;
    }
    template <class Loaded, class Failed>
    void RemoveFrom(Loaded& loaded, Failed& failed) {
        // The ids are copied out so that mutex_ is not held during the calls into the library's
        // events. An id still 0 means Publish has not run yet: nothing is removed here, and
        // Publish does it instead.
        AdNetwork::HandlerId a = 0;
        AdNetwork::HandlerId b = 0;
        {
            std::lock_guard lock(mutex_);
            a = loaded_;
            b = failed_;
        }
        if (a) loaded.Remove(a);
        if (b) failed.Remove(b);
    }
    // Main thread, once both are subscribed.
    template <class Loaded, class Failed>
    void Publish(Loaded& loaded, Failed& failed, AdNetwork::HandlerId loadedId,
                 AdNetwork::HandlerId failedId) {
        // Example: the loaded report comes between the two subscriptions. Finish sets done_,
        // RemoveFrom reads 0 and 0 and removes nothing; then Publish stores both ids, sees done_
        // and removes both handlers. In the usual order Publish sees done_ false, and the later
        // outcome finds both ids in RemoveFrom.
        bool done = false;
        {
            std::lock_guard lock(mutex_);
            loaded_ = loadedId;
            failed_ = failedId;
            // Read under the same lock that stores the ids. Read earlier, an outcome could slip in
            // between, find the ids 0, and leave both handlers subscribed.
            done = done_;
        }
        if (done) {
            loaded.Remove(loadedId);
            failed.Remove(failedId);
        }
    }

private:
    std::mutex mutex_;
    AdNetwork::HandlerId loaded_ = 0;
    AdNetwork::HandlerId failed_ = 0;
    bool done_ = false;
};

// What ends a load on `ad` as failed (`fail` with `message`) when the adapter destroys the object first,
// which then reports nothing more; nothing if the load has had its outcome already.
template <class Ad>
std::function<void()> AbandonLoad(std::weak_ptr<Ad> ad, const std::shared_ptr<LoadHandlers>& handlers,
                                  std::function<void(const std::string&)> fail, std::string message) {
    // Holds the record and the advert object weakly, so that an entry waiting in loadsUnderWay_
    // keeps neither alive. The record is owned by the handlers themselves, and its expiry is how
    // TrackLoad recognises a finished load.
    return [ad = std::move(ad), weakHandlers = std::weak_ptr<LoadHandlers>(handlers), fail = std::move(fail),
            message = std::move(message)] {
        std::shared_ptr<LoadHandlers> h = weakHandlers.lock();
        // A null record means the handlers are gone and the load has had its outcome. Finish
        // settles the closer race, where the library's own report is being handled at this moment.
        if (!h || !h->Finish()) return;
        // The failure is still reported when the advert object is already gone; only the removal
        // of the handlers needs it.
        if (auto a = ad.lock()) h->RemoveFrom(a->OnAdLoaded, a->OnAdFailedToLoad);
        fail(message);
    };
}

}  // namespace

// A load started on a banner view or an interstitial, until its request has had its outcome (its
// handlers are gone then).
struct AdMobAdvertPlatform::LoadUnderWay {
    // Serves as an identity only: AbandonLoadsOn compares the address and nothing reads through
    // it.
    const AdObject* object;
    // Expires when the last handler of the request is released; the type is erased because only
    // the expiry matters here.
    std::weak_ptr<void> handlers;
    std::function<void()> abandon;
};

// One rewarded-video display. The flags are touched on the library's thread only.
struct AdMobAdvertPlatform::RewardedDisplay {
    // Set by the completed report. From then on a close means "watched" and is left to the handler
    // subscribed at completion, while the display's own closed handler stands back.
    bool hasCompletedAd = false;
    // Set by the close that follows a completion; the cancel path leaves it false. It tells the
    // rewarded handler whether a reward still has a close to wait for.
    bool hasClosedAd = false;
    // Lets the first reward report of this display through and drops repeats, so rewardGiven is
    // posted at most once.
    bool adRewarded = false;
    // The display's one outcome (watched, cancelled or failed) has been posted; the handlers stay
    // subscribed until the end step on the main thread, so later reports must be ignored.
    bool hasEnded = false;
    Callback adFullyWatched;
    Callback userCancelled;
    ErrorCallback onFail;
    RewardCallback rewardGiven;
    AdNetwork::HandlerId rewardedHandler = 0;
    AdNetwork::HandlerId completedHandler = 0;
    AdNetwork::HandlerId failedHandler = 0;
    AdNetwork::HandlerId closedHandler = 0;

    // Main thread; a second run finds nothing to remove.
    void EndStep() const {
        // Both the posted reward and the posted outcome finish with this step, in either order.
        // The one-shot close handlers made in DisplayRewardedAdvert are not in this record; they
        // remove themselves when they run.
        AdNetwork::RewardBasedVideoAd& video = AdNetwork::RewardBasedVideoAd::Instance();
        video.OnAdRewarded.Remove(rewardedHandler);
        video.OnAdCompleted.Remove(completedHandler);
        video.OnAdFailedToLoad.Remove(failedHandler);
        video.OnAdClosed.Remove(closedHandler);
    }
};

AdMobAdvertPlatform::AdMobAdvertPlatform() : bannerAdPosition_(AdNetwork::AdPosition::Bottom) {}

// The gate's handlers stay with the shared video, which may already be gone at the end of the process;
// they hold the gate weakly and do nothing once it has gone with the adapter.
AdMobAdvertPlatform::~AdMobAdvertPlatform() = default;

// Clears what is known about earlier adverts, takes the ids, and builds the main-thread hand-over
// and the rewarded-load gate before it starts the library. The two unnamed parameters are ignored.
// onComplete does not run before this returns: it is posted for a later frame once the library
// reports ready.
void AdMobAdvertPlatform::Initialize(Callback onComplete, std::optional<std::string>,
                                     std::optional<std::string>, std::optional<std::string> bannerId,
                                     std::optional<std::string> interstitialId,
                                     std::optional<std::string> rewardedId) {
    {
        std::lock_guard lock(mutex_);
        adRequestedMap_.clear();
        adLoadedMap_.clear();
        adDisplayedMap_.clear();
        adHiddenMap_.clear();
        testDeviceList_.clear();
    }
    bannerId_ = std::move(bannerId);
    interstitialId_ = std::move(interstitialId);
    rewardedId_ = std::move(rewardedId);
    // Must come before the scene check below, since InitializeThreadSafeTimers uses this object at
    // once when a valid scene is already loaded.
    threadSync_ = ThreadSyncCallbacks::Create();
    // On a repeated call the former gate leaves the shared video's events before its successor
    // subscribes, so two gates never follow the same loads.
    if (rewardedLoadGate_) rewardedLoadGate_->Unsubscribe();
    rewardedLoadGate_ = RewardedLoadGate::CreateSubscribed();

    // The timers are created only once a valid scene has loaded: now if there is one, otherwise
    // when the scene loader reports its first.
    if (SceneLoader::HasLoadedValidScene()) {
        InitializeThreadSafeTimers();
    } else {
        SceneLoader::LoadedFirstValidSceneAction.Add([this] { InitializeThreadSafeTimers(); });
    }

    // The ready report arrives on the library's thread. The flag is set there, at the report; the
    // caller's completion (which starts game code) is handed to the main thread for the next frame.
    std::shared_ptr<ThreadSyncCallbacks> threadSync = threadSync_;
    AdNetwork::MobileAds::Initialize(
        [this, threadSync, onComplete = std::move(onComplete)](const AdNetwork::InitializationStatus&) {
            // Set on the library's thread, hence the atomic store; it can be true a frame before
            // onComplete has run.
            isInitialized_.store(true);
            threadSync->PostNextFrame(onComplete);
        });
}

void AdMobAdvertPlatform::InitializeThreadSafeTimers() {
    threadSync_->CreateTimers();
}

// The way from the library's thread back to the game: handlers update the sets directly and pass
// the caller's callbacks through here. Needs threadSync_, so Initialize must have run before a
// request can end.
void AdMobAdvertPlatform::CallbackOnThreadSafe(std::function<void()> onThreadSafe) {
    threadSync_->Post(std::move(onThreadSafe));
}

// Creates the view on first use and again after CloseAd has taken the old one out of the cache.
// Check and creation share one lock, so two threads asking together get the same view. The id and
// position are read at creation; a later position change reaches the view through
// SetBannerPosition.
std::shared_ptr<AdNetwork::BannerView> AdMobAdvertPlatform::BannerViewAccessor() {
    std::lock_guard lock(mutex_);
    if (!cachedBannerView_) {
        cachedBannerView_ = AdNetwork::BannerView::Create(bannerId_.value_or(""), AdNetwork::AdSize::Banner(),
                                                          bannerAdPosition_);
    }
    return cachedBannerView_;
}

// Returns the cached object even while it is on screen, which suits showing it and asking about
// it. A load has to go through InterstitialForLoad instead.
std::shared_ptr<AdNetwork::InterstitialAd> AdMobAdvertPlatform::InterstitialAccessor() {
    std::lock_guard lock(mutex_);
    if (!cachedInterstitialAd_)
        cachedInterstitialAd_ = AdNetwork::InterstitialAd::Create(interstitialId_.value_or(""));
    return cachedInterstitialAd_;
}

// Example: A is cached and on screen. This call replaces it in the cache with a new object B,
// while shownInterstitialAd_ still holds A. When A closes, the cache holds B and not A, so B and
// its loaded flag survive for the next display. A cached object that is not on screen is reused.
std::shared_ptr<AdNetwork::InterstitialAd> AdMobAdvertPlatform::InterstitialForLoad() {
    std::lock_guard lock(mutex_);
    if (!cachedInterstitialAd_ || cachedInterstitialAd_ == shownInterstitialAd_) {
        cachedInterstitialAd_ = AdNetwork::InterstitialAd::Create(interstitialId_.value_or(""));
    }
    return cachedInterstitialAd_;
}

// Takes the set by reference, so a caller may name the member without holding the lock; the read
// itself happens under mutex_.
bool AdMobAdvertPlatform::Contains(const std::set<AdType>& set, AdType adType) const {
    std::lock_guard lock(mutex_);
    return set.count(adType) != 0;
}

// Keeps what is needed to end a request whose object is destroyed first. Entries whose handlers
// are gone are dropped on each new load, so finished loads do not pile up. A load that ended
// before it was tracked does no harm: its abandon step finds no record, or one already finished.
void AdMobAdvertPlatform::TrackLoad(const AdObject* object, std::weak_ptr<void> handlers,
                                    std::function<void()> abandon) {
    std::lock_guard lock(mutex_);
    std::erase_if(loadsUnderWay_, [](const LoadUnderWay& load) { return load.handlers.expired(); });
    loadsUnderWay_.push_back(LoadUnderWay{object, std::move(handlers), std::move(abandon)});
}

// Called after the object has been destroyed, when no report of its own can be expected. Loads on
// other objects stay in the list.
void AdMobAdvertPlatform::AbandonLoadsOn(const AdObject* object) {
    std::vector<LoadUnderWay> abandoned;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(loadsUnderWay_, [&](LoadUnderWay& load) {
            if (load.object != object) return false;
            abandoned.push_back(std::move(load));
            return true;
        });
    }
    // Run after the lock is released, because a banner's failure step takes mutex_ itself to clear
    // its requested flag.
    for (const LoadUnderWay& load : abandoned) load.abandon();
}

// Asks the current advert object which adapter served it. For an interstitial or a banner the
// accessor creates the object if none is cached, so even this query can fill the cache. Without
// response info the result is an empty string, not an empty optional.
std::optional<std::string> AdMobAdvertPlatform::GetCurrentAdProviderName(AdType adType) {
    switch (adType) {
        case AdType::Interstitial: {
            const auto info = InterstitialAccessor()->GetResponseInfo();
            return info ? info->MediationAdapterClassName : std::string();
        }
        case AdType::VideoReward:
            return AdNetwork::RewardBasedVideoAd::Instance().MediationAdapterClassName();
        case AdType::Banner: {
            const auto info = BannerViewAccessor()->GetResponseInfo();
            return info ? info->MediationAdapterClassName : std::string();
        }
    }
    return std::string();
}

void AdMobAdvertPlatform::AddTestDevice(std::string deviceId) {
    std::lock_guard lock(mutex_);
    testDeviceList_.push_back(std::move(deviceId));
}

bool AdMobAdvertPlatform::IsAdOfTypeRequested(AdType adType, const Tag&) const {
    return Contains(adRequestedMap_, adType);
}

bool AdMobAdvertPlatform::HasAdOfType(AdType adType, const Tag&) const {
    return Contains(adLoadedMap_, adType);
}

bool AdMobAdvertPlatform::DisplayingAdOfType(AdType adType) const {
    return Contains(adDisplayedMap_, adType);
}

bool AdMobAdvertPlatform::HidingAdOfType(AdType adType) const {
    return Contains(adHiddenMap_, adType);
}

BannerPosition AdMobAdvertPlatform::GetBannerPosition() const {
    std::lock_guard lock(mutex_);
    return FromLibrary(bannerAdPosition_);
}

// Stores the position first, so that a view the accessor has to create already starts there; the
// call on the view then moves one that existed before. The lock ends in between because
// BannerViewAccessor takes it too.
void AdMobAdvertPlatform::SetBannerPosition(BannerPosition position) {
    {
        std::lock_guard lock(mutex_);
        bannerAdPosition_ = ToLibrary(position);
    }
    BannerViewAccessor()->SetPosition(ToLibrary(position));
}

// Returns once the load is started; the outcome comes later through one of the two callbacks, on
// the main thread. The requested flag is set before the load begins, so that an outcome reported
// at once finds it.
void AdMobAdvertPlatform::RequestAd(AdType adType, Callback complete, ErrorCallback failed, const Tag&) {
    Engine::Log::Info("RequestAd: " + ToString(adType));
    AdvertActivity::Report(adType, "request");
    AdNetwork::AdRequest request = AdNetwork::AdRequest::Builder().Build();
    {
        std::lock_guard lock(mutex_);
        for (const std::string& device : testDeviceList_) request.TestDevices.push_back(device);
        // The set holds a kind, not a count. Example: two interstitial requests are pending; the
        // first outcome erases the flag, and the second finds none and logs an unrequested advert.
        // Both callers still get their callbacks, since the flag only drives the log.
        adRequestedMap_.insert(adType);
    }
    switch (adType) {
        case AdType::Interstitial:
            RequestInterstitialAdvert(request, std::move(complete), std::move(failed));
            return;
        case AdType::VideoReward:
            RequestVideoRewardAdvert(request, std::move(complete), std::move(failed));
            return;
        case AdType::Banner:
            RequestBannerAdvert(request, std::move(complete), std::move(failed));
            return;
    }
    throw NotImplementedError("Adverts of type: " + ToString(adType) + ": are not yet supported");
}

// The three loaders subscribe before they start the load, so that an outcome the library reports at
// once cannot slip past them. Each request sees at most one outcome.
void AdMobAdvertPlatform::RequestBannerAdvert(const AdNetwork::AdRequest& request, Callback complete,
                                              ErrorCallback failed) {
    std::shared_ptr<AdNetwork::BannerView> view = BannerViewAccessor();
    auto handlers = std::make_shared<LoadHandlers>();
    // The handlers are owned by the view's own events; a strong pointer in them would make the
    // view keep itself alive.
    std::weak_ptr<AdNetwork::BannerView> weak = view;
    auto removeBoth = [weak, handlers] {
        if (auto v = weak.lock()) handlers->RemoveFrom(v->OnAdLoaded, v->OnAdFailedToLoad);
    };
    const AdNetwork::HandlerId loadedId = view->OnAdLoaded.Add(
        [this, handlers, removeBoth, complete](const AdObject* sender, const AdNetwork::EventArgs& args) {
            if (!handlers->Finish()) return;
            Engine::Log::Info("bannerView.OnAdLoaded: sender: " + TextOf(sender) +
                              ": Arguments: " + args.ToString());
            removeBoth();
            bool wasRequested = false;
            bool wasDisplayed = false;
            {
                std::lock_guard lock(mutex_);
                wasRequested = adRequestedMap_.erase(AdType::Banner) != 0;
                // A loaded banner goes straight into the displayed set and never into the loaded
                // one, which is what lets HideAd and CloseAd work on it. insert reports false when
                // the entry was there already, as on a refresh of a visible banner; that is
                // logged, and the request still completes.
                wasDisplayed = !adDisplayedMap_.insert(AdType::Banner).second;
            }
            if (!wasRequested) Engine::Log::Error("Unrequested banner advert finished loading");
            if (wasDisplayed) Engine::Log::Error("Banner advert finished loading with one already displayed");
            CallbackOnThreadSafe([complete] {
                AdvertActivity::Report(AdType::Banner, "loaded");
                Call(complete);
            });
        });
    // After the library's failure report, or the adapter's own when CloseAd destroys the view first.
    auto fail = [this, failed](const std::string& message) {
        bool wasRequested = false;
        {
            std::lock_guard lock(mutex_);
            wasRequested = adRequestedMap_.erase(AdType::Banner) != 0;
        }
        if (!wasRequested) Engine::Log::Error("Unrequested banner advert failed to load");
        // The requested flag is already cleared when this is queued, so a failed callback that
        // requests a banner again sets a fresh flag that nothing here erases.
        CallbackOnThreadSafe([failed, message] {
            AdvertActivity::Report(AdType::Banner, "failed");
            Call(failed, message);
        });
    };
    const AdNetwork::HandlerId failedId = view->OnAdFailedToLoad.Add(
        [handlers, removeBoth, fail](const AdObject* sender, const AdNetwork::AdFailedToLoadEventArgs& args) {
            if (!handlers->Finish()) return;
            Engine::Log::Info("bannerView.OnAdFailedToLoad: sender: " + TextOf(sender) +
                              ": Arguments: " + args.ToString());
            removeBoth();
            fail(args.Message);
        });
    handlers->Publish(view->OnAdLoaded, view->OnAdFailedToLoad, loadedId, failedId);
    // Tracked before the load starts. CloseAd can then end this request, and its caller does not
    // wait on a destroyed view.
    TrackLoad(view.get(), handlers,
              AbandonLoad(weak, handlers, fail, "Banner advert was closed before it finished loading"));
    view->LoadAd(request);
}

void AdMobAdvertPlatform::RequestVideoRewardAdvert(const AdNetwork::AdRequest& request, Callback complete,
                                                   ErrorCallback failed) {
    AdNetwork::RewardBasedVideoAd& video = AdNetwork::RewardBasedVideoAd::Instance();
    auto handlers = std::make_shared<LoadHandlers>();
    // Needs no weak pointer, unlike the other two loaders: the video is one shared object of the
    // library, fetched again when the handlers are removed. It is not destroyed here either, so
    // this load is not passed to TrackLoad.
    auto removeBoth = [handlers] {
        AdNetwork::RewardBasedVideoAd& v = AdNetwork::RewardBasedVideoAd::Instance();
        handlers->RemoveFrom(v.OnAdLoaded, v.OnAdFailedToLoad);
    };
    const AdNetwork::HandlerId loadedId = video.OnAdLoaded.Add(
        [this, handlers, removeBoth, complete](const AdObject* sender, const AdNetwork::EventArgs& args) {
            if (!handlers->Finish()) return;
            Engine::Log::Info("rewardBasedVideoAd.OnAdLoaded: sender: " + TextOf(sender) +
                              ": Arguments: " + args.ToString());
            removeBoth();
            bool wasRequested = false;
            bool wasLoaded = false;
            {
                std::lock_guard lock(mutex_);
                wasRequested = adRequestedMap_.erase(AdType::VideoReward) != 0;
                wasLoaded = !adLoadedMap_.insert(AdType::VideoReward).second;
            }
            if (!wasRequested) Engine::Log::Error("Unrequested video reward advert finished loading");
            if (wasLoaded) Engine::Log::Error("Video reward advert finished loading with one already in use");
            CallbackOnThreadSafe([complete] {
                AdvertActivity::Report(AdType::VideoReward, "loaded");
                Call(complete);
            });
        });
    const AdNetwork::HandlerId failedId = video.OnAdFailedToLoad.Add(
        [this, handlers, removeBoth, failed](const AdObject* sender,
                                             const AdNetwork::AdFailedToLoadEventArgs& args) {
            if (!handlers->Finish()) return;
            Engine::Log::Info("rewardBasedVideoAd.OnAdFailedToLoad: sender: " + TextOf(sender) +
                              ": Arguments: " + args.Message);
            removeBoth();
            bool wasRequested = false;
            {
                std::lock_guard lock(mutex_);
                wasRequested = adRequestedMap_.erase(AdType::VideoReward) != 0;
            }
            if (!wasRequested) Engine::Log::Error("Unrequested video reward advert failed to load");
            CallbackOnThreadSafe([failed, message = args.Message] {
                AdvertActivity::Report(AdType::VideoReward, "failed");
                Call(failed, message);
            });
        });
    handlers->Publish(video.OnAdLoaded, video.OnAdFailedToLoad, loadedId, failedId);
    // The shared video reports failed loads and failed displays through the same event. The gate
    // hears of the load before it starts, so that the failed handler of a display on screen can
    // ask it whose failure arrived.
    if (rewardedLoadGate_) rewardedLoadGate_->LoadStarted();
    video.LoadAd(request, rewardedId_.value_or(""));
}

void AdMobAdvertPlatform::RequestInterstitialAdvert(const AdNetwork::AdRequest& request, Callback complete,
                                                    ErrorCallback failed) {
    // A refresh while an interstitial is on screen (another kind's retry, say) must not load onto the
    // object whose close is about to destroy it: the loaded set would then claim an advert that is gone.
    std::shared_ptr<AdNetwork::InterstitialAd> ad = InterstitialForLoad();
    auto handlers = std::make_shared<LoadHandlers>();
    std::weak_ptr<AdNetwork::InterstitialAd> weak = ad;
    auto removeBoth = [weak, handlers] {
        if (auto a = weak.lock()) handlers->RemoveFrom(a->OnAdLoaded, a->OnAdFailedToLoad);
    };
    const AdNetwork::HandlerId loadedId = ad->OnAdLoaded.Add(
        [this, handlers, removeBoth, complete](const AdObject*, const AdNetwork::EventArgs&) {
            if (!handlers->Finish()) return;
            Engine::Log::Info("************************ LOADED interstitial in AdMobAdvertPlatform");
            removeBoth();
            bool wasRequested = false;
            bool wasLoaded = false;
            {
                std::lock_guard lock(mutex_);
                wasRequested = adRequestedMap_.erase(AdType::Interstitial) != 0;
                wasLoaded = !adLoadedMap_.insert(AdType::Interstitial).second;
            }
            if (!wasRequested) Engine::Log::Error("Unrequested interstitial advert finished loading");
            if (wasLoaded) Engine::Log::Error("Interstitial advert finished loading with one already in use");
            CallbackOnThreadSafe([complete] {
                AdvertActivity::Report(AdType::Interstitial, "loaded");
                Call(complete);
            });
        });
    // Shared by the library's failure report and by an abandoned load. It leaves the requested
    // flag alone: the report's handler erases it below, and for an abandoned load the object's
    // retirement has done so under its own lock.
    auto postFailed = [this, failed](const std::string& message) {
        CallbackOnThreadSafe([failed, message] {
            Engine::Log::Info("********************** THREAD SAFE CALLING FAIL");
            AdvertActivity::Report(AdType::Interstitial, "failed");
            Call(failed, message);
        });
    };
    const AdNetwork::HandlerId failedId =
        ad->OnAdFailedToLoad.Add([this, handlers, removeBoth, postFailed](
                                     const AdObject*, const AdNetwork::AdFailedToLoadEventArgs& args) {
            if (!handlers->Finish()) return;
            Engine::Log::Info(
                "************************ FAILED TO LOAD interstitial in AdMobAdvertPlatform: " +
                args.Message);
            removeBoth();
            bool wasRequested = false;
            {
                std::lock_guard lock(mutex_);
                wasRequested = adRequestedMap_.erase(AdType::Interstitial) != 0;
            }
            if (!wasRequested) Engine::Log::Error("Unrequested interstitial advert failed to load");
            postFailed(args.Message);
        });
    handlers->Publish(ad->OnAdLoaded, ad->OnAdFailedToLoad, loadedId, failedId);
    // The sets need nothing here: the object leaves them when it is retired.
    TrackLoad(ad.get(), handlers,
              AbandonLoad(weak, handlers, postFailed,
                          "Interstitial advert was destroyed before it finished loading"));
    ad->LoadAd(request);
}

// Each loaded advert can be shown once: the kind leaves the loaded set here, so a second call
// without a new load is refused. Refusals are thrown to the caller; once the display has begun,
// its outcome arrives through the callbacks. userCancelled and rewardGiven are used for rewarded
// video only, and an interstitial calls adFullyWatched when it closes.
void AdMobAdvertPlatform::DisplayAd(AdType adType, Callback adFullyWatched, Callback userCancelled,
                                    ErrorCallback completionError, RewardCallback rewardGiven, const Tag&) {
    if (adType == AdType::Banner) HideAd(AdType::Banner, false);
    bool wasLoaded = false;
    bool wasDisplayed = false;
    {
        std::lock_guard lock(mutex_);
        wasLoaded = adLoadedMap_.erase(adType) != 0;
        // The move between the sets is made under one lock, so two calls cannot both claim the
        // same loaded advert.
        if (wasLoaded) wasDisplayed = !adDisplayedMap_.insert(adType).second;
    }
    if (!wasLoaded) throw InvalidOperationError("Ad type of: " + ToString(adType) + ": has not been loaded");
    if (wasDisplayed) throw InvalidOperationError(AlreadyDisplayedMessage(adType));
    switch (adType) {
        case AdType::Interstitial:
            DisplayInterstitialAdvert(std::move(adFullyWatched), std::move(completionError));
            return;
        case AdType::VideoReward:
            DisplayRewardedAdvert(std::move(adFullyWatched), std::move(userCancelled),
                                  std::move(completionError), std::move(rewardGiven));
            return;
        default:
            break;
    }
    throw NotImplementedError("Unsupported advert type: " + ToString(adType));
}

void AdMobAdvertPlatform::DisplayInterstitialAdvert(Callback adClosed, ErrorCallback onFail) {
    std::shared_ptr<AdNetwork::InterstitialAd> ad = InterstitialAccessor();
    // Forgets `shown`: off screen, destroyed, and out of the cache if it is still there. The loaded and
    // requested sets speak of the cached object; when that is the one going, a load that ended on it
    // while it was on screen, or one still under way (a destroyed object stays silent), goes with it,
    // and the request of one still under way ends as failed. Either thread.
    auto retire = [this](const std::shared_ptr<AdNetwork::InterstitialAd>& shown) {
        {
            std::lock_guard lock(mutex_);
            if (shownInterstitialAd_ == shown) shownInterstitialAd_.reset();
            // Example: A is shown and B was loaded meanwhile. The cache holds B, so the sets,
            // which now describe B, stay as they are. If A is still cached, its loaded and
            // requested flags go with it.
            if (cachedInterstitialAd_ == shown) {
                cachedInterstitialAd_.reset();
                adLoadedMap_.erase(AdType::Interstitial);
                adRequestedMap_.erase(AdType::Interstitial);
            }
        }
        shown->Destroy();
        // Last, so that the flags are already cleared when the failure is posted: a caller that
        // requests again from its failed callback starts from a clean state. `shown` is held by
        // the caller, so the address stays valid for the comparison.
        AbandonLoadsOn(shown.get());
    };
    if (!ad->IsLoaded()) {
        // The library would ignore the show, and no close would ever come: whoever waits on this
        // display (the game holds its clock) would wait for good. Report it as failed instead.
        {
            std::lock_guard lock(mutex_);
            // DisplayAd has already flagged the display; left in place, the flag would make the
            // next one be refused as already displayed.
            adDisplayedMap_.erase(AdType::Interstitial);
        }
        retire(ad);
        Engine::Log::Error("interstitialAd.Show: the interstitial is not loaded and cannot be shown");
        CallbackOnThreadSafe([onFail] {
            AdvertActivity::Report(AdType::Interstitial, "failed");
            Call(onFail, "Interstitial advert could not be shown");
        });
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // From here on InterstitialForLoad hands out a different object. This member also holds
        // the advert while it is on screen, after the cache has moved on to another.
        shownInterstitialAd_ = ad;
    }
    // The handler has to remove itself, but its id exists only once Add has returned. The shared
    // cell is filled by the assignment below, before Show can lead to a close.
    auto id = std::make_shared<AdNetwork::HandlerId>(0);
    std::weak_ptr<AdNetwork::InterstitialAd> weak = ad;
    // Subscribed before the show, so that a close the library reports at once is not missed.
    *id =
        ad->OnAdClosed.Add([this, weak, id, adClosed, retire](const AdObject*, const AdNetwork::EventArgs&) {
            // Held until the handler ends, because retire may release both the cache's and the
            // shown member's reference.
            std::shared_ptr<AdNetwork::InterstitialAd> shown = weak.lock();
            if (shown) shown->OnAdClosed.Remove(*id);
            bool wasDisplayed = false;
            {
                std::lock_guard lock(mutex_);
                // Cleared here on the library's thread, before adClosed is posted, so that the
                // game may show the next interstitial from within that callback.
                wasDisplayed = adDisplayedMap_.erase(AdType::Interstitial) != 0;
            }
            if (!wasDisplayed)
                Engine::Log::Error("interstitialAd.OnAdClosed: Video was not flagged as displaying");
            // Only the object that was shown goes; one loaded meanwhile for the next display stays cached.
            if (shown) retire(shown);
            CallbackOnThreadSafe([adClosed] {
                AdvertActivity::Report(AdType::Interstitial, "closed");
                Call(adClosed);
            });
        });
    ad->Show();
    AdvertActivity::Report(AdType::Interstitial, "shown");
}

// Follows one showing of the shared video through four events. Watched: completed, then closed,
// posts adFullyWatched. Cancelled: closed without completed posts userCancelled. Failed: a failure
// that is not a load's posts onFail. A reward is separate from these outcomes and is posted in
// addition to one.
void AdMobAdvertPlatform::DisplayRewardedAdvert(Callback adFullyWatched, Callback userCancelled,
                                                ErrorCallback onFail, RewardCallback rewardGiven) {
    AdNetwork::RewardBasedVideoAd& video = AdNetwork::RewardBasedVideoAd::Instance();
    auto display = std::make_shared<RewardedDisplay>();
    display->adFullyWatched = std::move(adFullyWatched);
    display->userCancelled = std::move(userCancelled);
    display->onFail = std::move(onFail);
    display->rewardGiven = std::move(rewardGiven);

    // Removes this video's display flag; the library's thread.
    auto leaveDisplayed = [this] {
        bool wasDisplayed = false;
        {
            std::lock_guard lock(mutex_);
            wasDisplayed = adDisplayedMap_.erase(AdType::VideoReward) != 0;
        }
        if (!wasDisplayed)
            Engine::Log::Error("rewardBasedVideoAd.OnAdClosed: Video was not flagged as displaying");
    };
    // Subscribes `then` to the next closed event only.
    auto onNextClose = [](std::function<void(const AdObject*, const AdNetwork::EventArgs&)> then) {
        // Same shared-cell pattern as for the interstitial. The handler removes itself before it
        // calls `then`, so it fires once even if the video is shown again later.
        auto id = std::make_shared<AdNetwork::HandlerId>(0);
        *id = AdNetwork::RewardBasedVideoAd::Instance().OnAdClosed.Add(
            [id, then](const AdObject* sender, const AdNetwork::EventArgs& args) {
                AdNetwork::RewardBasedVideoAd::Instance().OnAdClosed.Remove(*id);
                then(sender, args);
            });
    };
    auto postReward = [this, display](const AdNetwork::Reward& reward) {
        CallbackOnThreadSafe([display, reward] {
            // The record is captured, so the callback and ids are still there when another posted
            // step has already removed the handlers.
            if (display->rewardGiven) display->rewardGiven(reward.Type, reward.Amount);
            display->EndStep();
        });
    };

    // The record lives as long as its handlers: the events own the handlers, the handlers the record,
    // and the record only the handlers' ids, so the end step's removal frees it.
    display->rewardedHandler = video.OnAdRewarded.Add(
        [display, onNextClose, postReward](const AdObject*, const AdNetwork::Reward& reward) {
            RewardedDisplay* d = display.get();
            if (d->adRewarded) return;
            // A reward usually has to wait for the video to leave the screen. The direct path
            // serves one reported after the close but before the end step has removed this
            // handler.
            if (d->hasClosedAd) {
                postReward(reward);
            } else {
                onNextClose([postReward, reward](const AdObject*, const AdNetwork::EventArgs&) {
                    postReward(reward);
                });
            }
            d->adRewarded = true;
        });
    display->completedHandler = video.OnAdCompleted.Add(
        [this, display, onNextClose, leaveDisplayed](const AdObject* sender, const AdNetwork::EventArgs&) {
            const std::shared_ptr<RewardedDisplay>& d = display;
            if (d->hasCompletedAd) return;
            Engine::Log::Info("rewardBasedVideoAd.OnAdCompleted: sender: " + TextOf(sender));
            d->hasCompletedAd = true;
            // Subscribed at completion, so the next close is the one that ends a watched video.
            // The display's own closed handler runs on that close too, but returns because
            // hasCompletedAd is set.
            onNextClose(
                [this, d, leaveDisplayed](const AdObject* closeSender, const AdNetwork::EventArgs& args) {
                    Engine::Log::Info("rewardBasedVideoAd.OnAdClosed (after fully watched): sender: " +
                                      TextOf(closeSender) + ": Arguments: " + args.ToString());
                    d->hasClosedAd = true;
                    // A failure reported between completion and close has already posted the
                    // outcome; the close then only records itself.
                    if (d->hasEnded) return;
                    d->hasEnded = true;
                    leaveDisplayed();
                    CallbackOnThreadSafe([d] {
                        AdvertActivity::Report(AdType::VideoReward, "closed");
                        Call(d->adFullyWatched);
                        d->EndStep();
                    });
                });
        });
    display->failedHandler = video.OnAdFailedToLoad.Add(
        [this, display, leaveDisplayed, gate = rewardedLoadGate_](
            const AdObject* sender, const AdNetwork::AdFailedToLoadEventArgs& args) {
            const std::shared_ptr<RewardedDisplay>& d = display;
            // Ignores the failure of a background load made while this video is on screen, which
            // belongs to the load's own handlers, and anything after the outcome. The gate is the
            // one in place when the display began.
            if ((gate && gate->FailureIsALoads()) || d->hasEnded) return;
            d->hasEnded = true;
            Engine::Log::Info("rewardBasedVideoAd.OnAdFailedToLoad: sender: " + TextOf(sender) +
                              ": Arguments: " + args.ToString());
            // The display is over: the video is off the screen, so the next one may show.
            leaveDisplayed();
            CallbackOnThreadSafe([d] {
                AdvertActivity::Report(AdType::VideoReward, "failed");
                Call(d->onFail, "rewardedBasedVideoAd failed to load");
                d->EndStep();
            });
        });
    display->closedHandler = video.OnAdClosed.Add(
        [this, display, leaveDisplayed](const AdObject* sender, const AdNetwork::EventArgs& args) {
            const std::shared_ptr<RewardedDisplay>& d = display;
            // A close after completion belongs to the watched path, and one after a failure has
            // nothing left to report. What remains is a video closed early.
            if (d->hasCompletedAd || d->hasEnded) return;
            d->hasEnded = true;
            Engine::Log::Info("rewardBasedVideoAd.OnAdClosed (before reward): sender: " + TextOf(sender) +
                              ": Arguments: " + args.ToString());
            leaveDisplayed();
            CallbackOnThreadSafe([d] {
                AdvertActivity::Report(AdType::VideoReward, "closed");
                Call(d->userCancelled);
                d->EndStep();
            });
        });
    video.Show();
    AdvertActivity::Report(AdType::VideoReward, "shown");
}

// Shows or hides the banner without unloading it; it stays in the displayed set either way. The
// displayed check comes first, so a kind not on screen gives InvalidOperationError, and one on
// screen that is not a banner gives NotImplementedError.
void AdMobAdvertPlatform::HideAd(AdType adType, bool hidden) {
    Engine::Log::Info("HideAd: " + ToString(adType) + ": " + (hidden ? "true" : "false"));
    if (!Contains(adDisplayedMap_, adType)) {
        throw InvalidOperationError("Not currently displaying an advert of type: " + ToString(adType));
    }
    if (adType != AdType::Banner) {
        throw NotImplementedError("Hide/show not yet supported on ads of type: " + ToString(adType));
    }
    std::shared_ptr<AdNetwork::BannerView> view = BannerViewAccessor();
    if (hidden) {
        view->Hide();
    } else {
        view->Show();
    }
    // Taken only after the view calls, since BannerViewAccessor above locks mutex_ itself. The
    // hidden set thus changes after the view has been told.
    std::lock_guard lock(mutex_);
    if (hidden) {
        adHiddenMap_.insert(AdType::Banner);
    } else {
        adHiddenMap_.erase(AdType::Banner);
    }
}

void AdMobAdvertPlatform::CloseAd(AdType adType) {
    Engine::Log::Info("CloseAd: " + ToString(adType));
    bool wasDisplayed = false;
    std::shared_ptr<AdNetwork::BannerView> banner;
    {
        std::lock_guard lock(mutex_);
        wasDisplayed = adDisplayedMap_.erase(adType) != 0;
        if (wasDisplayed && adType == AdType::Banner) {
            // Moved out under the lock, so that one caller gets the view to destroy and the next
            // banner request creates a new one.
            banner = std::move(cachedBannerView_);
            cachedBannerView_.reset();
        }
    }
    if (!wasDisplayed)
        throw InvalidOperationError("Not currently displaying an advert of type: " + ToString(adType));
    if (adType != AdType::Banner)
        throw NotImplementedError("Closing not supported on ads of type: " + ToString(adType));
    if (banner) {
        banner->Destroy();
        // A refresh may still be loading on this view; its request ends here as failed. The local
        // pointer keeps the view alive until that is done.
        AbandonLoadsOn(banner.get());
    }
}

// Chains a display onto a load. `failed` serves both stages: it receives a failed load from
// RequestAd, and a refused or failed display from the step below. The completion runs on the main
// thread, as RequestAd posts it there.
void AdMobAdvertPlatform::RequestAndDisplayAd(AdType adType, Callback adFullyWatched, Callback userCancelled,
                                              ErrorCallback failed, RewardCallback rewardGiven, const Tag&) {
    if (adType == AdType::Banner) {
        throw InvalidOperationError(
            "Banner ads are loaded and displayed with RequestAd. Use HideAd(true/false) to hide and show "
            "them.");
    }
    // The display's refusals become the caller's failure: thrown here, inside the hand-over to the main
    // thread, they would only be logged, and the caller would wait for an outcome that never comes. An
    // advert of the kind still on screen leaves the one just loaded loaded, for a later display.
    RequestAd(
        adType,
        [this, adType, adFullyWatched, userCancelled, failed, rewardGiven] {
            // Checked before DisplayAd, which would take the advert out of the loaded set before
            // finding that another is still on screen.
            if (DisplayingAdOfType(adType)) {
                Call(failed, AlreadyDisplayedMessage(adType));
                return;
            }
            try {
                DisplayAd(adType, adFullyWatched, userCancelled, failed, rewardGiven, std::nullopt);
            } catch (const std::logic_error& e) {
                Call(failed, e.what());
            }
        },
        failed, std::nullopt);
}

}  // namespace Keld::Adverts
