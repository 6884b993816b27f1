#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/adverts/PlatformAdvertId.h"

namespace Keld::Adverts {

/// One identifier per platform, in the order they were set.
class PlatformAdvertIdCollection {
public:
    PlatformAdvertIdCollection() = default;
    explicit PlatformAdvertIdCollection(std::vector<PlatformAdvertId> advertIds)
        : advertIds_(std::move(advertIds)) {}

    const std::vector<PlatformAdvertId>& AdvertIds() const { return advertIds_; }

    /// The `Id` of the first entry for the platform the app runs on (the editor is a platform of its
    /// own); nothing, not an empty string, when no entry matches. Main thread (asks the engine).
    std::optional<std::string> GetCurrentPlatformId() const;

private:
    std::vector<PlatformAdvertId> advertIds_;
};

}  // namespace Keld::Adverts
