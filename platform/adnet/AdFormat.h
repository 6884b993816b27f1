#pragma once

namespace AdNetwork {

/// The three kinds of advert the network serves.
enum class AdFormat {
    Banner,
    Interstitial,
    RewardedVideo,
};

const char* ToString(AdFormat format);

}  // namespace AdNetwork
