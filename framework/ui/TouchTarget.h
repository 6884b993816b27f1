#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"

namespace Keld::UI {

/// Keeps a tap target on its object's RectTransform at least `minimumMillimetres` tall and wide on
/// the player's display (`Engine::Input::UnitsPerMillimetre`), whatever the window's size and density:
/// from the size it was laid out with (its size delta, for a target whose anchors meet in a point) it
/// grows about its pivot as far as the display needs, and never shrinks below that size. A density that
/// is not a positive number leaves the laid-out size.
class TouchTarget final : public Engine::Behaviour {
public:
    /// What a thumb needs on a phone screen (unit: mm).
    static constexpr float ThumbMillimetres = 9.0f;

    explicit TouchTarget(float minimumMillimetres = ThumbMillimetres) : minimum_(minimumMillimetres) {}

    /// The size of a target laid out at `laidOut` (unit: screen units) on a display of
    /// `unitsPerMillimetre`.
    static Engine::Vector2 SizeFor(Engine::Vector2 laidOut, float minimumMillimetres,
                                   float unitsPerMillimetre);

    float MinimumMillimetres() const { return minimum_; }
    /// Sizes the target for the display now (done on enabling and before each drawn frame).
    void Apply();

    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    float minimum_;
    bool hasLaidOut_ = false;
    Engine::Vector2 laidOut_;
};

}  // namespace Keld::UI
