#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/ui/Sprite.h"

namespace Keld::OnlineServices {

/// One sign-in provider as shown to the player: its name, its icon, and a numeric id given after
/// construction.
class AuthComponentMeta {
public:
    AuthComponentMeta(std::string displayName, std::shared_ptr<const Engine::Sprite> sprite)
        : DisplayName(std::move(displayName)), Sprite(std::move(sprite)) {}

    /// The provider's id; 0 until `SetId`.
    std::int32_t Id() const { return id_; }
    void SetId(std::int32_t id) { id_ = id; }

    /// The provider's name as shown to the player.
    const std::string DisplayName;
    /// The provider's icon.
    const std::shared_ptr<const Engine::Sprite> Sprite;

private:
    std::int32_t id_ = 0;
};

}  // namespace Keld::OnlineServices
