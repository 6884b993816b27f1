/*
 * Holds the found canvas by handle, so a destroyed one leads to a new lookup.
 */
#include "framework/ui/UiCanvas.h"

#include "platform/engine/GameObject.h"

namespace Keld::UI {

Engine::Canvas* UiCanvas::Canvas() {
    if (!cachedCanvas_) cachedCanvas_ = GetComponent<Engine::Canvas>();
    return cachedCanvas_.Get();
}

}  // namespace Keld::UI
