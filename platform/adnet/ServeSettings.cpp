#include "platform/adnet/ServeSettings.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace AdNetwork {

std::optional<ServeSettings> ServeSettings::LoadProfile(std::string_view name) {
    const std::optional<std::string> text = Engine::Resources::LoadText("AdNetwork/Serving");
    if (!text) {
        Engine::Log::Warning("Ad network serving settings not found; serving with defaults");
        return std::nullopt;
    }
    try {
        const nlohmann::json asset = nlohmann::json::parse(*text);
        const nlohmann::json& profiles = asset.at("profiles");
        const auto found = profiles.find(std::string(name));
        if (found == profiles.end()) {
            Engine::Log::Warning("Ad network serving profile not found: " + std::string(name));
            return std::nullopt;
        }
        const nlohmann::json& p = *found;
        ServeSettings s;
        s.FillRate = p.value("fillRate", s.FillRate);
        s.LoadLatency = p.value("loadLatency", s.LoadLatency);
        s.LatencyJitter = p.value("latencyJitter", s.LatencyJitter);
        s.FailureMessage = p.value("failureMessage", s.FailureMessage);
        s.ReadyDelay = p.value("readyDelay", s.ReadyDelay);
        s.RewardCountdown = p.value("rewardCountdown", s.RewardCountdown);
        s.RewardType = p.value("rewardType", s.RewardType);
        s.RewardAmount = p.value("rewardAmount", s.RewardAmount);
        s.Seed = p.value("seed", s.Seed);
        return s;
    } catch (const nlohmann::json::exception& e) {
        Engine::Log::Warning(std::string("Ad network serving settings are malformed: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace AdNetwork
