#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"

namespace Keld::OnlineServices {

/// A UI button that stands for one sign-in provider: `Setup` gives it the provider's id and icon, and
/// every press is reported through `ButtonPressedAction`. Subclasses show the title and signed-in state.
/// Main thread only.
class UiElementAuthButton : public Engine::Behaviour {
public:
    /// `authIcon`: the image that shows the provider's icon (a scene setting; usually on a child).
    explicit UiElementAuthButton(Engine::Ref<Engine::Image> authIcon = {}) : authIcon_(authIcon) {}
    UiElementAuthButton(const UiElementAuthButton&) = default;

    /// Told of every press, with the pressed button.
    Engine::CallbackList<UiElementAuthButton&> ButtonPressedAction;

    /// The id of the provider this button stands for; 0 until `Setup`.
    std::int32_t AuthId() const { return authId_; }

    /// Sets the provider's id, then shows its icon (`OnSetup`).
    void Setup(std::int32_t authId, std::shared_ptr<const Engine::Sprite> sprite, const std::string& title,
               bool isLoggedIn);
    /// Meant for the button's press event: raises `ButtonPressedAction` with this button.
    void OnButtonPressed();
    /// Shows or hides the button's whole object, icon included.
    virtual void Display(bool display);

    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    /// Shows `sprite` in the icon image. The title and the signed-in flag are for subclasses.
    virtual void OnSetup(std::shared_ptr<const Engine::Sprite> sprite, const std::string& title,
                         bool isLoggedIn);

private:
    std::int32_t authId_ = 0;
    Engine::Ref<Engine::Image> authIcon_;
};

}  // namespace Keld::OnlineServices
