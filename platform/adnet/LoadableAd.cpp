/*
 * Carries a load from the main thread to its outcome on the worker for adverts that may be dropped
 * or destroyed meanwhile. The callback holds only a weak pointer, records a fill under the mutex
 * and then raises the matching event.
 */
#include "platform/adnet/LoadableAd.h"

#include "platform/adnet/AdService.h"
#include "platform/adnet/MediationAdapter.h"

namespace AdNetwork {

void LoadableAd::StartLoad(AdFormat format, std::weak_ptr<LoadableAd> weak) {
    if (auto self = weak.lock(); !self || self->IsDestroyed()) return;
    AdService::Instance().Load(format, [weak](const std::optional<std::string>& failure) {
        std::shared_ptr<LoadableAd> self = weak.lock();
        if (!self) return;
        {
            std::lock_guard lock(self->mutex_);
            if (self->destroyed_) return;
            // A failure changes no flag, so an advert filled earlier stays loaded.
            if (!failure) {
                self->loaded_ = true;
                self->response_ = ResponseInfo{MediationAdapter::ClassName};
            }
        }
        // Raised with the mutex released, because a handler that calls back into this object would
        // lock it again.
        if (failure) {
            self->OnAdFailedToLoad.Raise(self.get(), AdFailedToLoadEventArgs{*failure});
        } else {
            self->OnAdLoaded.Raise(self.get(), EventArgs{});
        }
    });
}

void LoadableAd::Destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    loaded_ = false;
}

bool LoadableAd::IsDestroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

std::optional<ResponseInfo> LoadableAd::GetResponseInfo() const {
    std::lock_guard lock(mutex_);
    return response_;
}

}  // namespace AdNetwork
