#include "framework/ui/LoadingScreenController.h"

#include "framework/ui/UiController.h"

void LoadingScreenController::Display(bool display) {
    if (!loadingScreen_) loadingScreen_ = Keld::UI::UiController::GetUiCanvas<Keld::UI::LoadingScreen>();
    if (Keld::UI::LoadingScreen* screen = loadingScreen_.Get()) screen->Display(display);
}
