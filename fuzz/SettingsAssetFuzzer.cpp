// Outside text as a settings asset: either a valid asset or none, never a crash.
#include <cstdint>
#include <string_view>

#include "framework/save/SaveOrderSettings.h"
#include "platform/engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Engine::Log::SetEchoToStandardError(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)Keld::Save::SaveOrderSettings::FromAssetText(text);
    return 0;
}
