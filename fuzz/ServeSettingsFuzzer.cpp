// Outside text as the ad network's serving settings: a profile or none, never a crash, and whatever is
// taken lies in its range (so no delay can overflow a duration later).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/adnet/ServeSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

// Reading the text needs no engine; this target has none, and would stop here if it ever asked.
std::optional<std::string> Engine::Resources::LoadText(std::string_view) {
    std::abort();
}

namespace {

bool InRange(double v, double high) {
    return std::isfinite(v) && v >= 0.0 && v <= high;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Engine::Log::SetEchoToStandardError(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"fill", "p"}) {
        const std::optional<AdNetwork::ServeSettings> s = AdNetwork::ServeSettings::FromText(text, name);
        if (!s) continue;
        const double most = AdNetwork::ServeSettings::MaximumDelay;
        if (!InRange(s->FillRate, 1.0) || !InRange(s->LoadLatency, most) ||
            !InRange(s->LatencyJitter, most) || !InRange(s->ReadyDelay, most) ||
            !InRange(s->RewardCountdown, most) || !InRange(s->RewardAmount, 1e9))
            std::abort();
    }
    return 0;
}
