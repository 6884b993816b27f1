#pragma once

#include <string_view>

#include "platform/attribution/AttributionClient.h"

namespace Attribution {

/// Entry point of the install-attribution stand-in: one client per API key, created on the first request
/// and handed back on every later one, for the rest of the process. Main thread only.
class AttributionService {
public:
    AttributionService() = delete;

    /// The client for `apiKey`; valid until the process ends.
    static AttributionClient& GetInstance(std::string_view apiKey);
};

}  // namespace Attribution
