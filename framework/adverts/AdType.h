#pragma once

#include <cstdint>
#include <string>

namespace Keld::Adverts {

/// The kinds of advert.
enum class AdType : std::int32_t {
    /// Full-screen advert that the user closes.
    Interstitial = 0,
    /// Rewarded video: watched to the end, it grants the user a reward.
    VideoReward = 1,
    /// Strip advert that stays on screen once loaded.
    Banner = 2,
};

/// The kind's name ("Interstitial"); a value outside the three kinds prints as its number.
std::string ToString(AdType adType);

}  // namespace Keld::Adverts
