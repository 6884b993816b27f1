#pragma once

namespace Keld::ThirdPartySupport {

/// The start-up hook of the analytics service. This build carries no analytics, so it does nothing.
class GameAnalyticsInitializer {
public:
    GameAnalyticsInitializer() = delete;

    /// Does nothing; nothing calls it.
    static void Initialize() {}
};

}  // namespace Keld::ThirdPartySupport
