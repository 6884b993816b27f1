#include "framework/services/AttributionKey.h"

#include "platform/engine/Log.h"
#include "platform/engine/ProcessStateReset.h"

namespace Keld::ThirdPartySupport {

bool AttributionKey::HasKeyFormat(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

AttributionKey AttributionKey::Check(std::string_view text) {
    AttributionKey key;
    if (text.empty()) {
        Engine::Log::Warning("Attribution is off: no attribution API key is set for this build.");
    } else if (!HasKeyFormat(text)) {
        // The text may be a real key with a typo: say what is wrong, never what it is.
        Engine::Log::Warning(
            "Attribution is off: the attribution API key is malformed (32 characters, A-Z and 0-9).");
    } else {
        key.value_ = std::string(text);
    }
    return key;
}

namespace {
std::optional<AttributionKey>& BuildKey() {
    static std::optional<AttributionKey> key;
    return key;
}
std::string& HandedOver() {
    static std::string text;
    return text;
}
// Test-only: no key handed over, and the next FromBuild checks (and warns) again, as in a new process.
const Engine::ProcessStateReset resetForTests{[] {
    BuildKey().reset();
    HandedOver().clear();
}};
}  // namespace

void AttributionKey::SetBuildKey(std::string_view key) {
    HandedOver() = std::string(key);
}

const AttributionKey& AttributionKey::FromBuild() {
    std::optional<AttributionKey>& key = BuildKey();
    if (!key) key.emplace(Check(HandedOver()));
    return *key;
}

}  // namespace Keld::ThirdPartySupport
