#pragma once

#include <memory>
#include <utility>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"

namespace Engine {
class RectTransform;
}

namespace Keld::UI {

/// Moves its object's rectangle beside another element on a screen wider than tall: to the right of
/// `beside`, `gap` apart, their centres level. A short screen has no height to spare for a tap target
/// under another one once both are a thumb tall, and a wide one has the room beside it. On any other
/// screen the rectangle keeps the place it was laid out at.
class BesideOnWideScreens final : public Engine::Behaviour {
public:
    BesideOnWideScreens() = default;
    BesideOnWideScreens(Engine::Ref<Engine::RectTransform> beside, float gap)
        : beside_(std::move(beside)), gap_(gap) {}

    /// Places the rectangle for the screen now (done on enabling and before each drawn frame).
    void Apply();

    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    Engine::Ref<Engine::RectTransform> beside_;
    float gap_ = 0.0f;
    bool hasLaidOut_ = false;
    Engine::Vector2 laidOut_;
};

}  // namespace Keld::UI
