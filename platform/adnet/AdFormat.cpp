/*
 * Maps an advert kind to its name as a string literal, which the caller must not free.
 */
#include "platform/adnet/AdFormat.h"

namespace AdNetwork {

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::RewardedVideo:
            return "RewardedVideo";
    }
    // Reached only by a number cast from outside the enumeration.
    return "Unknown";
}

}  // namespace AdNetwork
