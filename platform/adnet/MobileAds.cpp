/*
 * Passes the ready callback on to the shared service and keeps no state itself.
 */
#include "platform/adnet/MobileAds.h"

#include "platform/adnet/AdService.h"

namespace AdNetwork {

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onReady) {
    AdService::Instance().Initialize(std::move(onReady));
}

}  // namespace AdNetwork
