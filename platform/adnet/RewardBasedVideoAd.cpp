/*
 * Holds the state of the single rewarded video and turns the service's reports into events. A fill
 * sets the loaded flag, showing trades it for the showing flag, and only the close report clears
 * that one. Flags are guarded by the mutex, while events are raised outside it so that handlers
 * can query or show the video.
 */
#include "platform/adnet/RewardBasedVideoAd.h"

#include "platform/adnet/AdService.h"
#include "platform/adnet/MediationAdapter.h"

namespace AdNetwork {

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    static RewardBasedVideoAd instance;
    return instance;
}

void RewardBasedVideoAd::ResetForTests() {
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdRewarded.Clear();
    OnAdCompleted.Clear();
    OnAdClosed.Clear();
    std::lock_guard lock(mutex_);
    loaded_ = false;
    showing_ = false;
    adapterClassName_.reset();
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, std::string) {
    // Capturing this is enough here, since the static instance lives until the program exits,
    // unlike adverts held by shared pointers.
    AdService::Instance().Load(AdFormat::RewardedVideo, [this](const std::optional<std::string>& failure) {
        if (failure) {
            OnAdFailedToLoad.Raise(this, AdFailedToLoadEventArgs{*failure});
            return;
        }
        {
            std::lock_guard lock(mutex_);
            loaded_ = true;
            adapterClassName_ = MediationAdapter::ClassName;
        }
        OnAdLoaded.Raise(this, EventArgs{});
    });
}

void RewardBasedVideoAd::Show() {
    {
        std::lock_guard lock(mutex_);
        // A load that fills during a show sets loaded_ again, but that video can't start until the
        // close report arrives.
        if (!loaded_ || showing_) return;
        loaded_ = false;
        showing_ = true;
    }
    AdService::Instance().Present(AdFormat::RewardedVideo);
}

bool RewardBasedVideoAd::IsLoaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

bool RewardBasedVideoAd::IsShowing() const {
    std::lock_guard lock(mutex_);
    return showing_;
}

std::optional<std::string> RewardBasedVideoAd::MediationAdapterClassName() const {
    std::lock_guard lock(mutex_);
    return adapterClassName_;
}

void RewardBasedVideoAd::DeliverRewarded(const Reward& reward) {
    // Rewarding and completing leave showing_ set, so the video still counts as on screen until it
    // closes.
    OnAdRewarded.Raise(this, reward);
}

void RewardBasedVideoAd::DeliverCompleted() {
    OnAdCompleted.Raise(this, EventArgs{});
}

void RewardBasedVideoAd::DeliverClosed() {
    {
        std::lock_guard lock(mutex_);
        showing_ = false;
    }
    OnAdClosed.Raise(this, EventArgs{});
}

void RewardBasedVideoAd::DeliverFailedToLoad(const std::string& message) {
    // Only reports the message: a loaded or showing video keeps its flags.
    OnAdFailedToLoad.Raise(this, AdFailedToLoadEventArgs{message});
}

}  // namespace AdNetwork
