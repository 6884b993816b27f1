/*
 * Matches the shared video's load reports against a count of loads started, under one mutex, so
 * that a failure handler running later in the same raise can ask whose failure it is.
 */
#include "framework/adverts/RewardedLoadGate.h"

#include "platform/adnet/RewardBasedVideoAd.h"

namespace Keld::Adverts {

std::shared_ptr<RewardedLoadGate> RewardedLoadGate::CreateSubscribed() {
    auto gate = std::make_shared<RewardedLoadGate>();
    AdNetwork::RewardBasedVideoAd& video = AdNetwork::RewardBasedVideoAd::Instance();
    // A shared pointer captured by the handlers would keep the gate alive as long as the video
    // holds them.
    std::weak_ptr<RewardedLoadGate> weak = gate;
    gate->loadedId_ = video.OnAdLoaded.Add([weak](const AdNetwork::AdObject*, const AdNetwork::EventArgs&) {
        if (auto g = weak.lock()) g->Reported(false);
    });
    gate->failedId_ = video.OnAdFailedToLoad.Add(
        [weak](const AdNetwork::AdObject*, const AdNetwork::AdFailedToLoadEventArgs&) {
            if (auto g = weak.lock()) g->Reported(true);
        });
    return gate;
}

void RewardedLoadGate::Unsubscribe() {
    AdNetwork::RewardBasedVideoAd& video = AdNetwork::RewardBasedVideoAd::Instance();
    video.OnAdLoaded.Remove(loadedId_);
    video.OnAdFailedToLoad.Remove(failedId_);
}

void RewardedLoadGate::LoadStarted() {
    std::lock_guard lock(mutex_);
    ++loadsUnderWay_;
}

bool RewardedLoadGate::FailureIsALoads() const {
    std::lock_guard lock(mutex_);
    return failureIsALoads_;
}

// Each raise of loaded or failed-to-load ends one load of the network, if one is under way.
void RewardedLoadGate::Reported(bool failed) {
    std::lock_guard lock(mutex_);
    const bool loadsUnderWay = loadsUnderWay_ > 0;
    if (loadsUnderWay) --loadsUnderWay_;
    // Judged by the count before the decrement: with one load under way, a first failure gives
    // true and leaves 0, a second gives false.
    if (failed) failureIsALoads_ = loadsUnderWay;
}

}  // namespace Keld::Adverts
