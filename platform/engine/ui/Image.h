#pragma once

#include <memory>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Sprite.h"

namespace Engine {

/// A rectangle filled with a colour, the size of its RectTransform. A raycast target unless told otherwise,
/// so by default it takes clicks (and blocks them from what lies below it).
class Image final : public Graphic {
public:
    explicit Image(Color color = Color::White(), bool raycastTarget = true) : Graphic(color, raycastTarget) {}
    Image(const Image&) = default;
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    /// The picture shown in the rectangle, tinted by the colour; null shows the plain colour.
    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

    /// Radius of the rounded corners, clamped to half the shorter side when drawn; 0: square corners
    /// (unit: screen units). The hit rectangle stays the whole RectTransform.
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius; }

private:
    std::shared_ptr<const Sprite> sprite_;
    float cornerRadius_ = 0.0f;
};

}  // namespace Engine
