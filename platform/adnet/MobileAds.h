#pragma once

#include <functional>

#include "platform/adnet/InitializationStatus.h"

namespace AdNetwork {

/// The network as a whole.
class MobileAds {
public:
    /// Starts the network; `onReady` runs once on the library's worker thread when it is ready. Main thread.
    static void Initialize(std::function<void(const InitializationStatus&)> onReady);
};

}  // namespace AdNetwork
