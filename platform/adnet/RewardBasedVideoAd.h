#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/adnet/AdEvent.h"
#include "platform/adnet/AdFailedToLoadEventArgs.h"
#include "platform/adnet/AdObject.h"
#include "platform/adnet/AdRequest.h"
#include "platform/adnet/EventArgs.h"
#include "platform/adnet/Reward.h"

namespace AdNetwork {

/// The library's one shared rewarded video. Calls from the main thread; events on the library's
/// worker thread. While it shows, the reports come in the order the viewer causes them: a watched
/// video rewards, completes and then closes; one closed early only closes.
class RewardBasedVideoAd final : public AdObject {
public:
    static RewardBasedVideoAd& Instance();

    void LoadAd(const AdRequest& request, std::string adUnitId);
    /// Shows the loaded video; ignored when none is loaded.
    void Show();

    bool IsLoaded() const;
    bool IsShowing() const;
    /// The mediation adapter that served the loaded or shown video; nothing before the first fill.
    std::optional<std::string> MediationAdapterClassName() const;
    std::string ToString() const override { return "AdNetwork.RewardBasedVideoAd"; }

    AdEvent<EventArgs> OnAdLoaded;
    AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;
    AdEvent<Reward> OnAdRewarded;
    AdEvent<EventArgs> OnAdCompleted;
    AdEvent<EventArgs> OnAdClosed;

    // Library use (worker thread): the reports of the video on screen.
    void DeliverRewarded(const Reward& reward);
    void DeliverCompleted();
    void DeliverClosed();
    void DeliverFailedToLoad(const std::string& message);

private:
    friend class AdService;
    // For the network's reset between tests: no handlers, nothing loaded or showing. The worker must be
    // idle.
    void ResetForTests();

    RewardBasedVideoAd() = default;

    mutable std::mutex mutex_;
    bool loaded_ = false;
    bool showing_ = false;
    std::optional<std::string> adapterClassName_;
};

}  // namespace AdNetwork
