#include "platform/engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/StartupInitializer.h"
#include "platform/engine/detail/RuntimeState.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Created before the first scene loads, so a canvas enabled inside another module's hook (a physics
// notice, say) never adds a module while the engine walks its module list.
const StartupInitializer registration{[] { EventSystem::Current(); }};

/// The element drawn last under `point` in the tree of `object`: children from last to first, each
/// before its parent, then the object's own components from last to first.
Graphic* TopmostIn(const GameObject& object, Vector2 point) {
    if (!object.ActiveSelf()) return nullptr;
    for (std::size_t i = object.ChildCount(); i-- > 0;) {
        if (Graphic* hit = TopmostIn(object.ChildAt(i), point)) return hit;
    }
    for (std::size_t i = object.ComponentCount(); i-- > 0;) {
        auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i));
        if (graphic && graphic->TakesClicks() && graphic->GetRectTransform()->ScreenRect().Contains(point)) {
            return graphic;
        }
    }
    return nullptr;
}

bool CoversIn(const GameObject& object, const Rect& screen) {
    if (!object.ActiveSelf()) return false;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i));
        if (!graphic || !graphic->TakesClicks() || !graphic->GetRectTransform()) continue;
        const Rect r = graphic->GetRectTransform()->ScreenRect();
        if (r.x <= screen.x && r.y <= screen.y && r.x + r.width >= screen.x + screen.width &&
            r.y + r.height >= screen.y + screen.height) {
            return true;
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (CoversIn(object.ChildAt(i), screen)) return true;
    }
    return false;
}

bool Above(const Canvas& a, const Canvas& b) {
    if (a.SortOrder() != b.SortOrder()) return a.SortOrder() > b.SortOrder();
    return a.EnableSequence() > b.EnableSequence();
}

}  // namespace

EventSystem& EventSystem::Current() {
    return Runtime::Current().GetModule<EventSystem>();
}

bool EventSystem::IsPointerOverUi() {
    if (Detail::CurrentState().input.pressFromKey) return false;
    return Current().Raycast(Input::MousePosition()) != nullptr;
}

bool EventSystem::IsScreenCovered() const {
    const Vector2 size = Input::ScreenSize();
    const Rect screen(0.0f, 0.0f, size.x, size.y);
    for (const Entry& entry : canvases_) {
        const Canvas* canvas = entry.canvas.Get();
        if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        if (CoversIn(canvas->GetGameObject(), screen)) return true;
    }
    return false;
}

std::uint64_t EventSystem::Register(Canvas& canvas) {
    Unregister(canvas);
    const std::uint64_t sequence = ++nextSequence_;
    canvases_.push_back(Entry{Ref<Canvas>(canvas)});
    return sequence;
}

void EventSystem::Unregister(const Canvas& canvas) {
    // Gone entries are swept here too, so the list cannot grow with canvases destroyed unseen.
    std::erase_if(canvases_, [&](const Entry& e) {
        const Canvas* c = e.canvas.Get();
        return c == nullptr || c == &canvas;
    });
}

Graphic* EventSystem::Raycast(Vector2 screenPoint) const {
    Graphic* best = nullptr;
    const Canvas* bestCanvas = nullptr;
    for (const Entry& entry : canvases_) {
        const Canvas* canvas = entry.canvas.Get();
        if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        if (bestCanvas && !Above(*canvas, *bestCanvas)) continue;
        if (Graphic* hit = TopmostIn(canvas->GetGameObject(), screenPoint)) {
            best = hit;
            bestCanvas = canvas;
        }
    }
    return best;
}

Button* EventSystem::ButtonAt(Vector2 screenPoint) const {
    const Graphic* hit = Raycast(screenPoint);
    if (!hit) return nullptr;
    for (const GameObject* o = &hit->GetGameObject(); o; o = o->Parent()) {
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            auto* button = dynamic_cast<Button*>(&o->ComponentAt(i));
            if (button && button->IsActiveAndEnabled()) return button;
        }
    }
    return nullptr;
}

void EventSystem::CollectCanvases(std::vector<Canvas*>& out) const {
    const auto first = static_cast<std::ptrdiff_t>(out.size());
    for (const Entry& entry : canvases_) {
        Canvas* canvas = entry.canvas.Get();
        if (canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) out.push_back(canvas);
    }
    std::sort(out.begin() + first, out.end(), [](const Canvas* a, const Canvas* b) { return Above(*b, *a); });
}

void EventSystem::SetPressed(Button* button) {
    if (Button* previous = pressed_.Get()) previous->pressed_ = false;
    pressed_ = Ref<Button>(button);
}

void EventSystem::BeforeUpdate() {
    // Whether the screen was covered when the press came decides where it goes, not what the click
    // below does to the layer: the click that closes a menu must not also reach the game below it.
    InputState& input = Detail::CurrentState().input;
    const bool covered = (input.down[0] || input.tapKeyDown) && IsScreenCovered();
    DeliverClicks();
    if (covered) {
        input.down[0] = false;
        input.tapKeyDown = false;
    } else if (input.tapKeyDown && !input.down[0]) {
        input.down[0] = true;
        input.pressFromKey = true;
    }
}

void EventSystem::DeliverClicks() {
    const Vector2 pointer = Input::MousePosition();
    if (Input::GetMouseButtonDown(0)) SetPressed(ButtonAt(pointer));

    Button* pressed = pressed_.Get();
    if (!pressed) return;
    Button* under = ButtonAt(pointer);
    pressed->pressed_ = pressed == under && pressed->Interactable() && Input::GetMouseButton(0);
    if (!Input::GetMouseButtonUp(0)) return;

    SetPressed(nullptr);
    if (pressed != under || !pressed->Interactable()) return;
    // A listener's error must not leave the frame loop: log it like any hook's.
    try {
        pressed->OnClick.Invoke();
    } catch (const std::exception& e) {
        Log::Error(std::string("Button click: ") + e.what());
    }
}

}  // namespace Engine
