/*
 * Asks the engine for its platform on each call and caches nothing.
 */
#include "framework/helper/PlatformHelper.h"

#include "platform/engine/Application.h"

namespace Keld::Helper {

Engine::RuntimePlatform PlatformHelper::BuildRuntimePlatform() {
    return Engine::Application::Platform();
}

}  // namespace Keld::Helper
