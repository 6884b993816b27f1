#include "platform/adnet/BannerView.h"

#include "platform/adnet/AdService.h"
#include "platform/adnet/MediationAdapter.h"

namespace AdNetwork {

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position) {
    return std::shared_ptr<BannerView>(new BannerView(std::move(adUnitId), size, position));
}

void BannerView::LoadAd(const AdRequest&) {
    if (IsDestroyed()) return;
    std::weak_ptr<BannerView> weak = weak_from_this();
    AdService::Instance().Load(AdFormat::Banner, [weak](const std::optional<std::string>& failure) {
        std::shared_ptr<BannerView> self = weak.lock();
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

void BannerView::Show() {
    std::lock_guard lock(mutex_);
    hidden_ = false;
}

void BannerView::Hide() {
    std::lock_guard lock(mutex_);
    hidden_ = true;
}

void BannerView::SetPosition(AdPosition position) {
    std::lock_guard lock(mutex_);
    position_ = position;
}

void BannerView::Destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    loaded_ = false;
}

AdPosition BannerView::Position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

bool BannerView::IsVisible() const {
    std::lock_guard lock(mutex_);
    return loaded_ && !hidden_ && !destroyed_;
}

bool BannerView::IsDestroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

std::optional<ResponseInfo> BannerView::GetResponseInfo() const {
    std::lock_guard lock(mutex_);
    return response_;
}

}  // namespace AdNetwork
