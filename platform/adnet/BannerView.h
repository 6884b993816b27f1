#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/adnet/AdEvent.h"
#include "platform/adnet/AdFailedToLoadEventArgs.h"
#include "platform/adnet/AdPosition.h"
#include "platform/adnet/AdRequest.h"
#include "platform/adnet/AdSize.h"
#include "platform/adnet/EventArgs.h"
#include "platform/adnet/LoadableAd.h"
#include "platform/adnet/ResponseInfo.h"

namespace AdNetwork {

/// A banner strip. It shows itself as soon as a load succeeds. Calls from the main thread; events on the
/// library's worker thread. A destroyed view loads nothing and raises nothing more.
class BannerView final : public LoadableAd, public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void SetPosition(AdPosition position);

    AdPosition Position() const;
    /// Loaded and not hidden.
    bool IsVisible() const;
    AdSize Size() const { return size_; }
    std::string ToString() const override { return "AdNetwork.BannerView"; }

private:
    BannerView(std::string adUnitId, AdSize size, AdPosition position)
        : LoadableAd(std::move(adUnitId)), size_(size), position_(position) {}

    const AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
};

}  // namespace AdNetwork
