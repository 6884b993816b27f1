// Outside text as a settings asset: either a valid asset or none, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/adverts/AdvertSettings.h"
#include "framework/helper/PlatformHelper.h"
#include "framework/save/SaveOrderSettings.h"
#include "platform/engine/Log.h"

// Reading an asset must not depend on the running platform; this target has no engine to ask.
Engine::RuntimePlatform Keld::Helper::PlatformHelper::BuildRuntimePlatform() {
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Engine::Log::SetEchoToStandardError(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)Keld::Save::SaveOrderSettings::FromAssetText(text);
    (void)Keld::Adverts::AdvertSettings::FromAssetText(text);
    return 0;
}
