/*
 * Resolves the identifier for the running platform by a linear search, so a later duplicate entry
 * is never reached.
 */
#include "framework/adverts/PlatformAdvertIdCollection.h"

#include "framework/helper/PlatformHelper.h"

namespace Keld::Adverts {

std::optional<std::string> PlatformAdvertIdCollection::GetCurrentPlatformId() const {
    const Engine::RuntimePlatform running = Helper::PlatformHelper::BuildRuntimePlatform();
    for (const PlatformAdvertId& entry : advertIds_) {
        // An empty identifier still counts as a match.
        if (entry.RuntimePlatform() == running) return entry.Id();
    }
    return std::nullopt;
}

}  // namespace Keld::Adverts
