/*
 * Keeps a banner's visibility as separate flags under the inherited mutex: a load that fills sets
 * one on the worker thread, the main thread switches the hidden one, and the banner is visible
 * only while both allow it and it isn't destroyed.
 */
#include "platform/adnet/BannerView.h"

namespace AdNetwork {

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position) {
    return std::shared_ptr<BannerView>(new BannerView(std::move(adUnitId), size, position));
}

void BannerView::LoadAd(const AdRequest&) {
    StartLoad(AdFormat::Banner, weak_from_this());
}

void BannerView::Show() {
    std::lock_guard lock(mutex_);
    hidden_ = false;
}

void BannerView::Hide() {
    // Hiding before the load ends still counts, because a fill leaves hidden_ alone.
    std::lock_guard lock(mutex_);
    hidden_ = true;
}

void BannerView::SetPosition(AdPosition position) {
    std::lock_guard lock(mutex_);
    position_ = position;
}

AdPosition BannerView::Position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

bool BannerView::IsVisible() const {
    std::lock_guard lock(mutex_);
    return loaded_ && !hidden_ && !destroyed_;
}

}  // namespace AdNetwork
