#include "platform/web/BrowserInput.h"

#include <emscripten.h>

namespace {

// A browser without media queries (none that runs WebGL 2) is taken to be a desktop.
EM_JS(int, PrimaryPointerIsCoarse, (),
      { return typeof matchMedia == = "function" && matchMedia("(pointer: coarse)").matches ? 1 : 0; });

}  // namespace

namespace Engine::Web {

bool PrimaryInputIsTouch() {
    return PrimaryPointerIsCoarse() != 0;
}

}  // namespace Engine::Web
