#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/adnet/AdEvent.h"
#include "platform/adnet/AdFailedToLoadEventArgs.h"
#include "platform/adnet/AdFormat.h"
#include "platform/adnet/AdObject.h"
#include "platform/adnet/EventArgs.h"
#include "platform/adnet/ResponseInfo.h"

namespace AdNetwork {

/// What banner views and interstitials share: one ad unit, loading through the service, and being
/// destroyed. Calls from the main thread; load events on the library's worker thread. A destroyed
/// object loads nothing and raises nothing more.
class LoadableAd : public AdObject {
public:
    const std::string& AdUnitId() const { return adUnitId_; }
    /// Stops the object for good: it forgets its loaded advert and raises nothing more.
    void Destroy();
    bool IsDestroyed() const;
    /// Nothing until a load has succeeded.
    std::optional<ResponseInfo> GetResponseInfo() const;

    AdEvent<EventArgs> OnAdLoaded;
    AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;

protected:
    explicit LoadableAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

    /// Asks the service for an advert of `format`. The outcome arrives on the worker thread, only while
    /// `self` (this object) is still alive and not destroyed.
    static void StartLoad(AdFormat format, std::weak_ptr<LoadableAd> self);

    // Guards the flags below (shared with the worker thread) and those of derived classes.
    mutable std::mutex mutex_;
    bool loaded_ = false;
    bool destroyed_ = false;
    std::optional<ResponseInfo> response_;

private:
    const std::string adUnitId_;
};

}  // namespace AdNetwork
