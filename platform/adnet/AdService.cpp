/*
 * Decides how advert loads, shows and ready reports turn out and hands the outcomes to the worker.
 * With ordinary settings a load's result and delay are drawn from a seeded generator and posted at
 * once. With scripted settings requests wait in queues until a script call takes them out, runs
 * them on the worker and blocks until they are done. `mutex_` guards the settings, generator,
 * presenter and queues, and is released before a script call waits or a presenter runs.
 */
#include "platform/adnet/AdService.h"

#include <atomic>

#include "platform/adnet/InterstitialAd.h"
#include "platform/adnet/RewardBasedVideoAd.h"
#include "platform/adnet/TestAdvertOverlay.h"
#include "platform/engine/ProcessStateReset.h"

namespace AdNetwork {

namespace {
// Lets the reset find out whether the service exists without creating it through `Instance`.
std::atomic<bool> serviceCreated{false};
}  // namespace

AdService& AdService::Instance() {
    // The shared rewarded video is made first so that it outlives the worker, whose tasks refer to it.
    static RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
    (void)video;
    static AdService service;
    serviceCreated.store(true);
    return service;
}

void AdService::ResetForTests() {
    worker_.DropPendingForTests();
    RewardBasedVideoAd::Instance().ResetForTests();
    std::lock_guard lock(mutex_);
    // With no settings, the next `EnsureConfigured` loads the profile again and reseeds the
    // generator.
    settings_.reset();
    profile_ = "fill";
    random_ = std::mt19937();
    presenter_ = {};
    pendingLoads_.clear();
    pendingReady_.clear();
    shownInterstitial_.reset();
}

// A binary that never used the network does not start its worker just to reset it.
struct AdServiceReset {
    static void Run() {
        if (serviceCreated.load()) AdService::Instance().ResetForTests();
    }
};
static const Engine::ProcessStateReset resetForTests{&AdServiceReset::Run};

void AdService::Configure(const ServeSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
    // Reseeding restarts the draws, so configuring twice with the same seed repeats the same
    // outcomes.
    random_.seed(settings.Seed);
}

void AdService::UseProfile(std::string name) {
    std::lock_guard lock(mutex_);
    profile_ = std::move(name);
    // Also discards settings given through `Configure`; the profile itself is read at the next
    // `EnsureConfigured`.
    settings_.reset();
}

// Returns a copy, which stays valid after the lock is released. It takes `mutex_` itself, so it
// must not be called with that held.
ServeSettings AdService::Settings() {
    std::lock_guard lock(mutex_);
    EnsureConfigured();
    return *settings_;
}

bool AdService::IsScripted() {
    return Settings().Scripted;
}

void AdService::EnsureConfigured() {
    if (settings_) return;
    // A profile that yields nothing falls back to default settings.
    settings_ = ServeSettings::LoadProfile(profile_).value_or(ServeSettings{});
    random_.seed(settings_->Seed);
}

void AdService::SetPresenter(Presenter presenter) {
    std::lock_guard lock(mutex_);
    presenter_ = std::move(presenter);
}

void AdService::Initialize(std::function<void(const InitializationStatus&)> onReady) {
    std::lock_guard lock(mutex_);
    EnsureConfigured();
    if (settings_->Scripted) {
        pendingReady_.push_back(std::move(onReady));
        return;
    }
    worker_.Post([onReady = std::move(onReady)] { onReady(InitializationStatus{}); }, settings_->ReadyDelay);
}

void AdService::Load(AdFormat format, std::function<void(const std::optional<std::string>& failure)> finish) {
    std::lock_guard lock(mutex_);
    EnsureConfigured();
    if (settings_->Scripted) {
        pendingLoads_.push_back(PendingLoad{format, std::move(finish)});
        return;
    }
    // Drawn here, in request order on the main thread, so a seeded run draws the same outcomes.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Draws start at 0 and stay below 1: with a fill rate of 0.75, a draw of 0.74 is filled and
    // 0.75 is not, and a rate of 0 fills nothing.
    const bool filled = unit(random_) < settings_->FillRate;
    // Drawn for failed loads too, so each load uses up two draws whatever its result. A latency of
    // 0.5 with jitter 0.2 and a draw of 0.5 gives 0.6.
    const double latency = settings_->LoadLatency + settings_->LatencyJitter * unit(random_);
    std::optional<std::string> failure;
    // Success is the absence of a message, so even an empty message counts as a failure.
    if (!filled) failure = settings_->FailureMessage;
    worker_.Post([finish = std::move(finish), failure] { finish(failure); }, latency);
}

void AdService::Present(AdFormat format) {
    Presenter presenter;
    {
        std::lock_guard lock(mutex_);
        EnsureConfigured();
        if (settings_->Scripted) return;
        // Copied so that it runs without the lock; a presenter that calls `PlayerClosed` straight
        // away would otherwise block on `mutex_`.
        presenter = presenter_;
    }
    if (presenter) {
        presenter(format);
    } else {
        TestAdvertOverlay::Show(format);
    }
}

void AdService::SetShownInterstitial(std::weak_ptr<InterstitialAd> ad) {
    std::lock_guard lock(mutex_);
    shownInterstitial_ = std::move(ad);
}

void AdService::PlayerClosed(AdFormat format) {
    if (format == AdFormat::RewardedVideo) {
        worker_.Post([] { RewardBasedVideoAd::Instance().DeliverClosed(); });
        return;
    }
    std::weak_ptr<InterstitialAd> shown;
    {
        std::lock_guard lock(mutex_);
        shown = shownInterstitial_;
    }
    // The weak pointer is resolved only when the task runs, so an interstitial destroyed by then
    // gets no event and is not kept alive by the wait.
    worker_.Post([shown] {
        if (std::shared_ptr<InterstitialAd> ad = shown.lock()) ad->DeliverClosed();
    });
}

void AdService::CountdownFinished() {
    const ServeSettings settings = Settings();
    // One task delivers both events, which keeps the reward ahead of the completion. The reward is
    // fixed now, so a later `Configure` does not alter it.
    worker_.Post([reward = Reward{settings.RewardType, settings.RewardAmount}] {
        RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
        video.DeliverRewarded(reward);
        video.DeliverCompleted();
    });
}

int AdService::ReportReady() {
    std::vector<std::function<void(const InitializationStatus&)>> ready;
    {
        std::lock_guard lock(mutex_);
        // Emptying the queue first means each report is raised once; one requested by a handler
        // meanwhile waits for the next call.
        ready.swap(pendingReady_);
    }
    const int count = static_cast<int>(ready.size());
    if (count == 0) return 0;
    // Must run without `mutex_`: a handler that starts a load needs it on the worker while this
    // thread waits, and both would hang.
    worker_.RunAndWait([ready = std::move(ready)] {
        for (const auto& onReady : ready) onReady(InitializationStatus{});
    });
    return count;
}

std::size_t AdService::PendingLoads(AdFormat format) {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const PendingLoad& p : pendingLoads_) count += p.format == format ? 1 : 0;
    return count;
}

bool AdService::FinishLoad(AdFormat format, std::optional<std::string> failureMessage) {
    std::function<void(const std::optional<std::string>&)> finish;
    {
        std::lock_guard lock(mutex_);
        for (auto it = pendingLoads_.begin(); it != pendingLoads_.end(); ++it) {
            // Loads of other formats keep their places: with banner, interstitial, banner waiting,
            // finishing an interstitial takes the second.
            if (it->format != format) continue;
            finish = std::move(it->finish);
            pendingLoads_.erase(it);
            break;
        }
    }
    if (!finish) return false;
    worker_.RunAndWait([finish = std::move(finish), failureMessage] { finish(failureMessage); });
    return true;
}

bool AdService::CloseInterstitial() {
    std::shared_ptr<InterstitialAd> shown;
    {
        std::lock_guard lock(mutex_);
        // The strong reference keeps the interstitial alive until the event is delivered. One
        // already destroyed counts as none shown.
        shown = shownInterstitial_.lock();
    }
    if (!shown) return false;
    worker_.RunAndWait([shown] { shown->DeliverClosed(); });
    return true;
}

// Takes its reward from the caller, not the settings, and does not complete the video as
// `CountdownFinished` does.
void AdService::RewardVideo(std::string type, double amount) {
    worker_.RunAndWait([reward = Reward{std::move(type), amount}] {
        RewardBasedVideoAd::Instance().DeliverRewarded(reward);
    });
}

void AdService::CompleteVideo() {
    worker_.RunAndWait([] { RewardBasedVideoAd::Instance().DeliverCompleted(); });
}

void AdService::CloseVideo() {
    worker_.RunAndWait([] { RewardBasedVideoAd::Instance().DeliverClosed(); });
}

// Goes straight to the shared video and leaves `pendingLoads_` alone, so a rewarded load waiting
// there still needs `FinishLoad`.
void AdService::FailVideo(std::string message) {
    worker_.RunAndWait(
        [message = std::move(message)] { RewardBasedVideoAd::Instance().DeliverFailedToLoad(message); });
}

}  // namespace AdNetwork
