#include "platform/web/BrowserInput.h"

#include <emscripten.h>

namespace {

// A browser without media queries (none that runs WebGL 2) is taken to be a desktop. The body is
// JavaScript that the formatter would take for C++ and break.
// clang-format off
EM_JS(int, PrimaryPointerIsCoarse, (), {
    return typeof matchMedia == "function" && matchMedia("(pointer: coarse)").matches ? 1 : 0;
});
// clang-format on

}  // namespace

namespace Engine::Web {

bool PrimaryInputIsTouch() {
    return PrimaryPointerIsCoarse() != 0;
}

}  // namespace Engine::Web
