#pragma once

#include <string_view>

#include "framework/adverts/AdType.h"
#include "platform/engine/CallbackList.h"

namespace Keld::Adverts {

/// What the ad network adapter does, for observers such as traces and diagnostics: one raise per
/// step of an advert's life, always on the main thread. Phases: "request" (a load starts), "loaded" and
/// "failed" (its outcome reaches the caller), "shown" (a display starts), "closed" (a display's outcome
/// reaches the caller).
class AdvertActivity {
public:
    AdvertActivity() = delete;

    /// Raised with the kind and the phase; the phase text is a literal that stays valid.
    static inline Engine::CallbackList<AdType, std::string_view> PhaseAction;

private:
    friend class AdMobAdvertPlatform;  // the adapter reports each step
    static void Report(AdType adType, std::string_view phase) {
        if (PhaseAction.HasSubscribers()) PhaseAction.Invoke(adType, phase);
    }
};

}  // namespace Keld::Adverts
