/*
 * Passes show and hide requests to a cached reference to the loading screen.
 */
#include "framework/ui/LoadingScreenController.h"

#include "framework/ui/UiController.h"
#include "platform/engine/ProcessStateReset.h"

const Engine::ProcessStateReset LoadingScreenController::resetForTests_{
    &LoadingScreenController::ResetForTests};

void LoadingScreenController::Display(bool display) {
    // If the fetch throws, nothing is assigned, so the next call tries again.
    if (!loadingScreen_) loadingScreen_ = Keld::UI::UiController::GetUiCanvas<Keld::UI::LoadingScreen>();
    if (Keld::UI::LoadingScreen* screen = loadingScreen_.Get()) screen->Display(display);
}
