#pragma once

#include <memory>

#include "platform/engine/ui/Graphic.h"

namespace Engine {

/// A rectangle filled with a colour, the size of its RectTransform. A raycast target unless told otherwise,
/// so by default it takes clicks (and blocks them from what lies below it).
class Image final : public Graphic {
public:
    explicit Image(Color color = Color::White(), bool raycastTarget = true) : Graphic(color, raycastTarget) {}
    Image(const Image&) = default;
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

}  // namespace Engine
