#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/adnet/AdEvent.h"
#include "platform/adnet/AdFailedToLoadEventArgs.h"
#include "platform/adnet/AdRequest.h"
#include "platform/adnet/EventArgs.h"
#include "platform/adnet/LoadableAd.h"
#include "platform/adnet/ResponseInfo.h"

namespace AdNetwork {

/// A full-screen advert that the user closes. Load it, show it once, destroy it. Calls from the main
/// thread; events on the library's worker thread. A destroyed object loads, shows and raises nothing more.
class InterstitialAd final : public LoadableAd, public std::enable_shared_from_this<InterstitialAd> {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);

    void LoadAd(const AdRequest& request);
    /// Shows the loaded advert; ignored when none is loaded.
    void Show();

    bool IsLoaded() const;
    /// Shown and not yet closed.
    bool IsShowing() const;
    std::string ToString() const override { return "AdNetwork.InterstitialAd"; }

    AdEvent<EventArgs> OnAdClosed;

    /// Library use (worker thread): the advert on screen was closed.
    void DeliverClosed();

private:
    explicit InterstitialAd(std::string adUnitId) : LoadableAd(std::move(adUnitId)) {}

    bool showing_ = false;
};

}  // namespace AdNetwork
