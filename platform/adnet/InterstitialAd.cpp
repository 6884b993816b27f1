#include "platform/adnet/InterstitialAd.h"

#include "platform/adnet/AdService.h"
#include "platform/adnet/MediationAdapter.h"

namespace AdNetwork {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(adUnitId)));
}

void InterstitialAd::LoadAd(const AdRequest&) {
    if (IsDestroyed()) return;
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    AdService::Instance().Load(AdFormat::Interstitial, [weak](const std::optional<std::string>& failure) {
        std::shared_ptr<InterstitialAd> self = weak.lock();
        if (!self) return;
        {
            std::lock_guard lock(self->mutex_);
            if (self->destroyed_) return;
            if (!failure) {
                self->loaded_ = true;
                self->response_ = ResponseInfo{MediationAdapter::ClassName};
            }
        }
        if (failure) {
            self->OnAdFailedToLoad.Raise(self.get(), AdFailedToLoadEventArgs{*failure});
        } else {
            self->OnAdLoaded.Raise(self.get(), EventArgs{});
        }
    });
}

void InterstitialAd::Show() {
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ || !loaded_ || showing_) return;
        loaded_ = false;
        showing_ = true;
    }
    AdService::Instance().SetShownInterstitial(weak_from_this());
    AdService::Instance().Present(AdFormat::Interstitial);
}

void InterstitialAd::Destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    loaded_ = false;
}

bool InterstitialAd::IsLoaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

bool InterstitialAd::IsShowing() const {
    std::lock_guard lock(mutex_);
    return showing_;
}

bool InterstitialAd::IsDestroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

std::optional<ResponseInfo> InterstitialAd::GetResponseInfo() const {
    std::lock_guard lock(mutex_);
    return response_;
}

void InterstitialAd::DeliverClosed() {
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ || !showing_) return;
        showing_ = false;
    }
    OnAdClosed.Raise(this, EventArgs{});
}

}  // namespace AdNetwork
