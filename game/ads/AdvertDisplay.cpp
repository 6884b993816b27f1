#include "game/ads/AdvertDisplay.h"

#include "framework/adverts/AdvertController.h"
#include "platform/engine/ProcessStateReset.h"
#include "platform/engine/Time.h"

using Keld::Adverts::AdType;
using Keld::Adverts::AdvertController;

static const Engine::ProcessStateReset resetForTests{&AdvertDisplay::ResetForTests};

void AdvertDisplay::OnPreStartGameplay(bool fromRestart) {
    GameplayBehaviour::OnPreStartGameplay(fromRestart);
    const int count = totalPlaysTowardAd_;
    if (count == 0 || playAdAtStartFrequency_ == 0) return;
    if (count % playAdAtStartFrequency_ != 0) return;  // truncating: -3 acts like 3
    if (!AdvertController::HasAdOfType(AdType::Interstitial)) return;
    DisplayAd();
}

void AdvertDisplay::OnStartGameplay() {
    GameplayBehaviour::OnStartGameplay();
    ++totalPlaysTowardAd_;
}

void AdvertDisplay::DisplayAd() {
    Engine::Time::SetTimeScale(0.0f);
    displayAdEvent_.Invoke();
    // An interstitial from the network only ever reports fully watched, which for it means closed. The
    // placeholder advert can also end cancelled or failed; the clock runs again after those too, or the
    // game would stand still for good.
    auto resume = [] { Engine::Time::SetTimeScale(1.0f); };
    AdvertController::DisplayAd(AdType::Interstitial, resume, resume,
                                [resume](const std::string&) { resume(); });
}
