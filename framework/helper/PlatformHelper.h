#pragma once

#include "platform/engine/RuntimePlatform.h"

namespace Keld::Helper {

/// The platform the app runs on, as the engine names it.
class PlatformHelper {
public:
    PlatformHelper() = delete;

    /// The running platform (`--editor` runs as the Linux editor). Needs a running engine; main thread.
    static Engine::RuntimePlatform BuildRuntimePlatform();
};

}  // namespace Keld::Helper
