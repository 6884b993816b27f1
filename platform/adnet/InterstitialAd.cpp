/*
 * Takes an interstitial through load, show and close. A fill marks it loaded, showing spends that
 * fill and hands the advert to the service, and the close report ends the showing. Flags change
 * under the mutex, which is released before any call out.
 */
#include "platform/adnet/InterstitialAd.h"

#include "platform/adnet/AdService.h"

namespace AdNetwork {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(adUnitId)));
}

void InterstitialAd::LoadAd(const AdRequest&) {
    StartLoad(AdFormat::Interstitial, weak_from_this());
}

void InterstitialAd::Show() {
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ || !loaded_ || showing_) return;
        loaded_ = false;
        showing_ = true;
    }
    // Registered before presenting, so a close that follows at once can find this advert.
    AdService::Instance().SetShownInterstitial(weak_from_this());
    AdService::Instance().Present(AdFormat::Interstitial);
}

bool InterstitialAd::IsLoaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

bool InterstitialAd::IsShowing() const {
    std::lock_guard lock(mutex_);
    return showing_;
}

void InterstitialAd::DeliverClosed() {
    {
        std::lock_guard lock(mutex_);
        // A repeated close report stops here, so one show raises at most one closed event.
        if (destroyed_ || !showing_) return;
        showing_ = false;
    }
    OnAdClosed.Raise(this, EventArgs{});
}

}  // namespace AdNetwork
