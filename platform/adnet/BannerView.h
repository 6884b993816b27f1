#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/adnet/AdEvent.h"
#include "platform/adnet/AdFailedToLoadEventArgs.h"
#include "platform/adnet/AdObject.h"
#include "platform/adnet/AdPosition.h"
#include "platform/adnet/AdRequest.h"
#include "platform/adnet/AdSize.h"
#include "platform/adnet/EventArgs.h"
#include "platform/adnet/ResponseInfo.h"

namespace AdNetwork {

/// A banner strip. It shows itself as soon as a load succeeds. Calls from the main thread; events on the
/// library's worker thread. A destroyed view loads nothing and raises nothing more.
class BannerView final : public AdObject, public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    void Destroy();

    AdPosition Position() const;
    /// Loaded and not hidden.
    bool IsVisible() const;
    bool IsDestroyed() const;
    const std::string& AdUnitId() const { return adUnitId_; }
    AdSize Size() const { return size_; }
    /// Nothing until a load has succeeded.
    std::optional<ResponseInfo> GetResponseInfo() const;
    std::string ToString() const override { return "AdNetwork.BannerView"; }

    AdEvent<EventArgs> OnAdLoaded;
    AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;

private:
    BannerView(std::string adUnitId, AdSize size, AdPosition position)
        : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

    const std::string adUnitId_;
    const AdSize size_;
    mutable std::mutex mutex_;
    AdPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    std::optional<ResponseInfo> response_;
};

}  // namespace AdNetwork
