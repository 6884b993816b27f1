#pragma once

#include <string>

namespace AdNetwork {

/// What a rewarded video grants once watched.
struct Reward {
    std::string Type;
    double Amount = 0.0;
    std::string ToString() const { return "AdNetwork.Reward"; }
};

}  // namespace AdNetwork
