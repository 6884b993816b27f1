/*
 * Looks up the RectTransform on each call instead of caching it, so click eligibility follows the
 * object's current state.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

bool Graphic::TakesClicks() const {
    return raycastTarget_ && IsActiveAndEnabled() && GetRectTransform();
}

}  // namespace Engine
