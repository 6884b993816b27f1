#pragma once

#include <string>

namespace AdNetwork {

/// Facts about the response that served an advert.
struct ResponseInfo {
    /// The class of the mediation adapter that served the advert.
    std::string MediationAdapterClassName;
};

}  // namespace AdNetwork
