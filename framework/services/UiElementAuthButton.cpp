/*
 * Records which provider a button stands for, puts the icon on its image and passes presses on to
 * subscribers.
 */
#include "framework/services/UiElementAuthButton.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/GameObject.h"

namespace Keld::OnlineServices {

void UiElementAuthButton::Setup(std::int32_t authId, std::shared_ptr<const Engine::Sprite> sprite,
                                const std::string& title, bool isLoggedIn) {
    // The id is stored before the virtual OnSetup runs, so an override can already read AuthId().
    authId_ = authId;
    OnSetup(std::move(sprite), title, isLoggedIn);
}

void UiElementAuthButton::OnSetup(std::shared_ptr<const Engine::Sprite> sprite, const std::string&, bool) {
    // With no icon image the sprite is dropped.
    if (Engine::Image* icon = authIcon_.Get()) icon->SetSprite(std::move(sprite));
}

void UiElementAuthButton::OnButtonPressed() {
    if (ButtonPressedAction.HasSubscribers()) ButtonPressedAction.Invoke(*this);
}

void UiElementAuthButton::Display(bool display) {
    GetGameObject().SetActive(display);
}

}  // namespace Keld::OnlineServices
