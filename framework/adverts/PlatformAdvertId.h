#pragma once

#include <string>

#include "platform/engine/RuntimePlatform.h"

namespace Keld::Adverts {

/// One platform's identifier at the ad network: a live one and a test one.
class PlatformAdvertId {
public:
    PlatformAdvertId() = default;
    PlatformAdvertId(Engine::RuntimePlatform runtimePlatform, std::string id, std::string testId,
                     bool useTest)
        : runtimePlatform_(runtimePlatform),
          id_(std::move(id)),
          testId_(std::move(testId)),
          useTest_(useTest) {}

    /// The platform this entry applies to.
    Engine::RuntimePlatform RuntimePlatform() const { return runtimePlatform_; }
    /// `testId` when the entry uses test adverts, the live id otherwise; empty strings are answered as they
    /// are.
    const std::string& Id() const { return useTest_ ? testId_ : id_; }

private:
    Engine::RuntimePlatform runtimePlatform_ = Engine::RuntimePlatform::LinuxPlayer;
    std::string id_;
    std::string testId_;
    bool useTest_ = false;
};

}  // namespace Keld::Adverts
