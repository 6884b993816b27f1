#pragma once

#include <memory>

#include "framework/ui/UiCanvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace Keld::UI {

/// The loading screen canvas: shows and hides its screen object. It starts in whatever state its
/// template was saved in and changes only through `Display`. Main thread.
class LoadingScreen : public UiCanvas {
public:
    LoadingScreen() = default;
    /// A copy for `Instantiate`; the engine points its screen object at the copy's.
    LoadingScreen(const LoadingScreen& other) = default;

    /// Shows (`true`) or hides the loading screen. Shown, it lies above every other canvas, so that
    /// nothing enabled after it (a placeholder advert, say) takes its taps.
    virtual void Display(bool display);

    /// Scene set-up: the object shown and hidden as the loading screen.
    void SetScreenObject(Engine::GameObject* screenObject) { screenObject_ = screenObject; }
    Engine::GameObject* ScreenObject() const { return screenObject_.Get(); }

    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    /// The step that kinds of loading screen replace: activates or deactivates the screen object.
    virtual void OnDisplay(bool display);

private:
    void BringToTop();

    Engine::Ref<Engine::GameObject> screenObject_;
};

}  // namespace Keld::UI
