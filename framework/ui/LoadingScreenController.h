#pragma once

#include "framework/ui/LoadingScreen.h"
#include "platform/engine/ProcessStateReset.h"
#include "platform/engine/Ref.h"

/// The static entry point to the one loading screen. Main thread.
class LoadingScreenController {
public:
    LoadingScreenController() = delete;

    /// Shows or hides the loading screen. The screen is the persistent one that
    /// `Keld::UI::UiController` hands out, fetched on first use and again whenever it is gone; its errors
    /// (no template, a template of another kind) reach the caller. Nothing happens when the template's
    /// root carries no loading screen.
    static void Display(bool display);

private:
    // Between tests (see Engine::ProcessStateReset): no loading screen fetched yet.
    static void ResetForTests() { loadingScreen_ = {}; }
    static inline Engine::Ref<Keld::UI::LoadingScreen> loadingScreen_;
    static const Engine::ProcessStateReset resetForTests_;
};
