/*
 * Keeps a tap target large enough for its display. Apply stores the rect's size once and
 * recomputes the wanted size from that stored value, so a target grown for one density can come
 * back down for another.
 */
#include "framework/ui/TouchTarget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/RectTransform.h"

namespace Keld::UI {

Engine::Vector2 TouchTarget::SizeFor(Engine::Vector2 laidOut, float minimumMillimetres,
                                     float unitsPerMillimetre) {
    if (!std::isfinite(unitsPerMillimetre) || unitsPerMillimetre <= 0.0f ||
        !std::isfinite(minimumMillimetres))
        return laidOut;
    // With a 9 mm minimum at 10 units per millimetre this is 90, so a 60 by 120 target becomes 90
    // by 120.
    const float least = minimumMillimetres * unitsPerMillimetre;
    return {std::max(laidOut.x, least), std::max(laidOut.y, least)};
}

void TouchTarget::Apply() {
    auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    if (!rect) return;
    // The first size seen is the layout's own; every later one is what this made of it.
    if (!hasLaidOut_) {
        laidOut_ = rect->SizeDelta();
        hasLaidOut_ = true;
    }
    const Engine::Vector2 size = SizeFor(laidOut_, minimum_, Engine::Input::UnitsPerMillimetre());
    // Writes only on a difference, so a settled target is not set again every frame.
    if (size.x != rect->SizeDelta().x || size.y != rect->SizeDelta().y) rect->SetSizeDelta(size);
}

}  // namespace Keld::UI
