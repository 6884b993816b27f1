#pragma once

#include <string>

namespace AdNetwork {

/// The arguments of a failed load.
struct AdFailedToLoadEventArgs {
    /// Why no advert was served.
    std::string Message;
    std::string ToString() const { return "AdNetwork.AdFailedToLoadEventArgs"; }
};

}  // namespace AdNetwork
