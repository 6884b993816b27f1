#pragma once

namespace AdNetwork {

/// The mediation adapter that serves every advert of the stand-in network.
struct MediationAdapter {
    /// Its class name, as response information reports it.
    static constexpr const char* ClassName = "AdNetwork.Mediation.StandInNetworkMediationAdapter";
};

}  // namespace AdNetwork
