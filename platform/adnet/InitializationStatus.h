#pragma once

#include <string>

namespace AdNetwork {

/// The ready report of `MobileAds::Initialize`.
struct InitializationStatus {
    /// Always true for the stand-in network: it has nothing that can fail to start.
    bool Ready = true;
    std::string ToString() const { return "AdNetwork.InitializationStatus"; }
};

}  // namespace AdNetwork
