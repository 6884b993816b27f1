#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace AdNetwork {

/// How the stand-in network serves: chosen by name from the data asset "AdNetwork/Serving"
/// (resources/AdNetwork/Serving.json), whose profiles carry these fields.
struct ServeSettings {
    /// Share of loads that succeed, 0..1.
    double FillRate = 1.0;
    /// Wall-clock seconds from a load to its outcome (unit: s).
    double LoadLatency = 0.05;
    /// Extra latency drawn evenly from 0 to this (unit: s).
    double LatencyJitter = 0.0;
    /// The message of a load that is not filled.
    std::string FailureMessage = "No fill";
    /// Wall-clock seconds from `MobileAds::Initialize` to the ready report (unit: s).
    double ReadyDelay = 0.1;
    /// Real seconds a rewarded video counts down before it completes and rewards (unit: s).
    float RewardCountdown = 5.0f;
    /// The reward a watched video grants.
    std::string RewardType = "coins";
    double RewardAmount = 10.0;
    /// Seed of the network's own outcome draws (kept apart from the game's generator).
    unsigned Seed = 1;
    /// Tests: no load, show or ready report ends by itself; the test ends each one (see AdService).
    bool Scripted = false;

    /// The profile `name` of the data asset, or nothing (with a warning) when the asset or the profile
    /// is missing or malformed. Main thread (reads resources).
    static std::optional<ServeSettings> LoadProfile(std::string_view name);
};

}  // namespace AdNetwork
