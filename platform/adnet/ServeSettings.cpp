/*
 * Turns a named profile of the JSON asset into serving settings. Trouble with the asset as a
 * whole, such as missing text, a parse error or an absent profile, logs a warning and yields
 * nothing. Trouble with one field logs a warning and costs only that field, because the result
 * starts from the defaults and is overwritten field by field.
 */
#include "platform/adnet/ServeSettings.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TextExcerpt.h"

namespace AdNetwork {

namespace {

// Reads the fields of one profile, each on its own: a bad one costs only itself.
class ProfileReader {
public:
    // Keeps a reference and a view, so the parsed asset and the name must outlive the reader.
    ProfileReader(const nlohmann::json& profile, std::string_view name) : profile_(profile), name_(name) {}

    // A number in [low, high]; `unit` completes the warning's range ("s" or "").
    template <class T>
    void Number(const char* field, T& target, double low, double high, const char* unit) {
        const auto found = profile_.find(field);
        // An absent field is normal and keeps its default without a warning.
        if (found == profile_.end()) return;
        if (found->is_number()) {
            const double v = found->get<double>();
            // Both ends are allowed: a fillRate of 1.0 is taken, while 1.5 is refused and leaves
            // the default 1.0.
            if (std::isfinite(v) && v >= low && v <= high) {
                target = static_cast<T>(v);
                return;
            }
        }
        // The target hasn't been written yet, so it still holds the default that the warning
        // quotes.
        Refuse(field, *found, "a number from " + Shown(low) + " to " + Shown(high) + unit, Shown(target));
    }

    void Seed(const char* field, unsigned& target) {
        const auto found = profile_.find(field);
        if (found == profile_.end()) return;
        // The parser marks only non-negative whole numbers as unsigned, so -1 and 7.0 are both
        // refused. The value is compared at 64 bits before narrowing, so 4294967296 is refused too
        // instead of wrapping to 0.
        if (found->is_number_unsigned() &&
            found->get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()) {
            target = static_cast<unsigned>(found->get<std::uint64_t>());
            return;
        }
        Refuse(field, *found, "a whole number from 0 to 4294967295", std::to_string(target));
    }

    void Text(const char* field, std::string& target) {
        const auto found = profile_.find(field);
        if (found == profile_.end()) return;
        if (found->is_string()) {
            target = found->get<std::string>();
            return;
        }
        Refuse(field, *found, "a text", "\"" + target + "\"");
    }

private:
    static std::string Shown(double v) { return nlohmann::json(v).dump(); }

    void Refuse(const char* field, const nlohmann::json& value, const std::string& expected,
                const std::string& fallback) {
        // Escapes non-ASCII characters and replaces invalid UTF-8, which dump would otherwise
        // throw on, so writing the warning can't fail over the text it quotes.
        const std::string shown = value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
        Engine::Log::Warning("Ad network serving profile \"" + Engine::TextExcerpt(name_, 40) +
                             "\": " + field + " is " + Engine::TextExcerpt(shown, 40) + ", not " + expected +
                             "; its default " + fallback + " is used");
    }

    const nlohmann::json& profile_;
    std::string_view name_;
};

}  // namespace

std::optional<ServeSettings> ServeSettings::LoadProfile(std::string_view name) {
    const std::optional<std::string> text = Engine::Resources::LoadText("AdNetwork/Serving");
    if (!text) {
        Engine::Log::Warning("Ad network serving settings not found; serving with defaults");
        return std::nullopt;
    }
    return FromText(*text, name);
}

std::optional<ServeSettings> ServeSettings::FromText(std::string_view text, std::string_view name) {
    nlohmann::json asset;
    try {
        // Parsing throws on malformed text. The reads further down check the type first, so they
        // need no handler of their own.
        asset = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The parser's message quotes the bytes it stopped at, which may be anything and any length.
        Engine::Log::Warning("Ad network serving settings are malformed: " +
                             Engine::TextExcerpt(e.what(), 160));
        return std::nullopt;
    }
    // A top-level value that isn't an object gives end(), and so shares the warning for a missing
    // key.
    const auto profiles = asset.is_object() ? asset.find("profiles") : asset.end();
    if (profiles == asset.end() || !profiles->is_object()) {
        Engine::Log::Warning("Ad network serving settings are malformed: they have no \"profiles\" object");
        return std::nullopt;
    }
    const auto found = profiles->find(std::string(name));
    if (found == profiles->end() || !found->is_object()) {
        Engine::Log::Warning("Ad network serving profile not found: " + Engine::TextExcerpt(name, 40));
        return std::nullopt;
    }
    ProfileReader read(*found, name);
    // Scripted is not among the fields read below, so a profile can't switch it on.
    ServeSettings s;
    read.Number("fillRate", s.FillRate, 0.0, 1.0, "");
    read.Number("loadLatency", s.LoadLatency, 0.0, MaximumDelay, " s");
    read.Number("latencyJitter", s.LatencyJitter, 0.0, MaximumDelay, " s");
    read.Text("failureMessage", s.FailureMessage);
    read.Number("readyDelay", s.ReadyDelay, 0.0, MaximumDelay, " s");
    read.Number("rewardCountdown", s.RewardCountdown, 0.0, MaximumDelay, " s");
    read.Text("rewardType", s.RewardType);
    read.Number("rewardAmount", s.RewardAmount, 0.0, 1e9, "");
    read.Seed("seed", s.Seed);
    return s;
}

}  // namespace AdNetwork
