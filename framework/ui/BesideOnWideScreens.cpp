#include "framework/ui/BesideOnWideScreens.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/RectTransform.h"

namespace Keld::UI {

void BesideOnWideScreens::Apply() {
    auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    const Engine::RectTransform* beside = beside_.Get();
    if (!rect) return;
    if (!hasLaidOut_) {
        laidOut_ = rect->AnchoredPosition();
        hasLaidOut_ = true;
    }
    rect->SetAnchoredPosition(laidOut_);
    const Engine::Vector2 screen = Engine::Input::ScreenSize();
    if (!beside || screen.x <= screen.y) return;
    const Engine::Rect from = rect->ScreenRect();
    const Engine::Rect to = beside->ScreenRect();
    const Engine::Vector2 centre{to.x + to.width + gap_ + from.width * 0.5f, to.Center().y};
    // An offset moves the rectangle by itself times the scale its parents draw it at: its own scale
    // applies about its pivot and moves nothing.
    const Engine::Vector2 drawn = rect->ScreenScale();
    const Engine::Vector3 own = GetTransform().LocalScale();
    if (drawn.x == 0.0f || drawn.y == 0.0f || own.x == 0.0f || own.y == 0.0f) return;
    const Engine::Vector2 scale{drawn.x / own.x, drawn.y / own.y};
    const Engine::Vector2 move = centre - from.Center();
    rect->SetAnchoredPosition({laidOut_.x + move.x / scale.x, laidOut_.y + move.y / scale.y});
}

}  // namespace Keld::UI
