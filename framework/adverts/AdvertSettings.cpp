/*
 * Reads the settings asset as JSON. The helpers throw on an unknown name or a missing required
 * field, and the single catch in FromAssetText turns such an error into one warning and a null
 * result, so an asset is taken whole or not at all.
 */
#include "framework/adverts/AdvertSettings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/TextExcerpt.h"

namespace Keld::Adverts {

namespace {

// Compares with ToString, so the match is exact and case-sensitive: "Banner" is found, "banner"
// throws.
AdType ParseAdType(const std::string& name) {
    for (AdType t : {AdType::Interstitial, AdType::VideoReward, AdType::Banner}) {
        if (ToString(t) == name) return t;
    }
    throw std::invalid_argument("unknown advert kind: " + name);
}

Engine::RuntimePlatform ParsePlatform(const std::string& name) {
    // Relies on LinuxPlayer and WebGLPlayer bounding the known platforms; a value outside that
    // span is reported as unknown.
    for (int i = static_cast<int>(Engine::RuntimePlatform::LinuxPlayer);
         i <= static_cast<int>(Engine::RuntimePlatform::WebGLPlayer); ++i) {
        const auto platform = static_cast<Engine::RuntimePlatform>(i);
        if (name == Engine::ToString(platform)) return platform;
    }
    throw std::invalid_argument("unknown platform: " + name);
}

PlatformAdvertIdCollection ParseCollection(const nlohmann::json& asset, const char* field) {
    const auto found = asset.find(field);
    // A missing field gives an empty collection, but a field that is present must have advertIds,
    // and each entry a runtimePlatform.
    if (found == asset.end()) return {};
    std::vector<PlatformAdvertId> ids;
    for (const nlohmann::json& e : found->at("advertIds")) {
        ids.emplace_back(ParsePlatform(e.at("runtimePlatform").get<std::string>()),
                         e.value("id", std::string()), e.value("testId", std::string()),
                         e.value("useTest", false));
    }
    return PlatformAdvertIdCollection(std::move(ids));
}

}  // namespace

std::shared_ptr<AdvertSettings> AdvertSettings::FromAssetText(std::string_view text) {
    try {
        const nlohmann::json asset = nlohmann::json::parse(text);
        auto settings = std::make_shared<AdvertSettings>();
        if (const auto found = asset.find("autoCacheTypes"); found != asset.end()) {
            // The asset's list replaces the defaults, so an empty array turns pre-loading off,
            // while a missing field keeps them.
            settings->autoCacheTypes_.clear();
            for (const nlohmann::json& name : *found)
                settings->autoCacheTypes_.push_back(ParseAdType(name.get<std::string>()));
        }
        settings->appId_ = ParseCollection(asset, "appId");
        settings->securityToken_ = ParseCollection(asset, "securityToken");
        settings->rewardedId_ = ParseCollection(asset, "rewardedId");
        settings->bannerId_ = ParseCollection(asset, "bannerId");
        settings->interstitialId_ = ParseCollection(asset, "interstitialId");
        // Also rejects JSON that is not an object: for "[]" each find above comes up empty, then
        // value throws.
        settings->editorFailRequestDummyAds_ = asset.value("editorFailRequestDummyAds", false);
        return settings;
    } catch (const std::exception& e) {
        // The message may quote the asset's own bytes (a parse error's last token, an unknown name).
        Engine::Log::Warning("AdvertSettings asset is not valid: " + Engine::TextExcerpt(e.what(), 160));
        return nullptr;
    }
}

}  // namespace Keld::Adverts
