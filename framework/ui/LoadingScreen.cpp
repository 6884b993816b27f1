#include "framework/ui/LoadingScreen.h"

#include "platform/engine/CloneMap.h"

namespace Keld::UI {

void LoadingScreen::RemapReferences(const Engine::CloneMap& map) { map.Remap(screenObject_); }

void LoadingScreen::Display(bool display) { OnDisplay(display); }

void LoadingScreen::OnDisplay(bool display) {
    if (Engine::GameObject* screen = screenObject_.Get()) screen->SetActive(display);
}

}  // namespace Keld::UI
