#include "framework/ui/LoadingScreen.h"

#include <algorithm>
#include <vector>

#include "platform/engine/CloneMap.h"
#include "platform/engine/ui/EventSystem.h"

namespace Keld::UI {

void LoadingScreen::Display(bool display) {
    if (display) BringToTop();
    OnDisplay(display);
}

void LoadingScreen::BringToTop() {
    Engine::Canvas* canvas = Canvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) return;
    std::vector<Engine::Canvas*> canvases;
    Engine::EventSystem::Current().CollectCanvases(canvases);
    if (canvases.empty() || canvases.back() == canvas) return;
    // Ties go to the canvas enabled later: take at least the top order, then enable anew to be the latest.
    canvas->SetSortOrder(std::max(canvas->SortOrder(), canvases.back()->SortOrder()));
    canvas->SetEnabled(false);
    canvas->SetEnabled(true);
}

void LoadingScreen::OnDisplay(bool display) {
    if (Engine::GameObject* screen = screenObject_.Get()) screen->SetActive(display);
}

}  // namespace Keld::UI
