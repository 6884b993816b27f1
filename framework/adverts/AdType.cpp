/*
 * Gives each advert kind the text name that the settings reader compares against when it parses
 * kinds from its asset.
 */
#include "framework/adverts/AdType.h"

namespace Keld::Adverts {

std::string ToString(AdType adType) {
    switch (adType) {
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::VideoReward:
            return "VideoReward";
        case AdType::Banner:
            return "Banner";
    }
    return std::to_string(static_cast<std::int32_t>(adType));
}

}  // namespace Keld::Adverts
