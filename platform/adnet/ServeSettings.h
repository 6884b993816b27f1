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

    /// The longest latency, jitter, ready delay or countdown a profile may ask for (unit: s).
    static constexpr double MaximumDelay = 3600.0;

    /// The profile `name` of the data asset, or nothing (with a warning) when the asset or the profile
    /// is missing or malformed. Main thread (reads resources).
    static std::optional<ServeSettings> LoadProfile(std::string_view name);
    /// The profile `name` of the asset text `text`, as `LoadProfile`. A field of the wrong type or out
    /// of its range (a share outside 0..1, a negative or non-finite delay, one beyond `MaximumDelay`, a
    /// seed that is not a 32-bit unsigned integer) is warned about by name and keeps its default.
    static std::optional<ServeSettings> FromText(std::string_view text, std::string_view name);
};

}  // namespace AdNetwork
