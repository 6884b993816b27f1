/*
 * Places a UI element on screen by resolving its ancestors from the top down. Resolve asks the
 * parent first, lays the element out in the parent's unscaled space, and carries scaling apart as
 * an origin and a factor. ScreenRect and ScreenScale each run that whole recursion anew.
 */
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Canvas.h"

namespace Engine {

namespace {

const RectTransform* ParentRect(const GameObject& object) {
    // Ancestors without a RectTransform are skipped, and their local scale goes uncounted.
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) {
        if (const RectTransform* r = o->GetComponent<RectTransform>()) return r;
    }
    return nullptr;
}

bool IsRootCanvas(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas();
}

}  // namespace

RectTransform::Frame RectTransform::Resolve() const {
    const GameObject& object = GetGameObject();
    const Vector2 screen = Input::ScreenSize();
    // Ends the recursion: a root canvas ignores its own layout and local scale.
    if (IsRootCanvas(object)) return Frame{Rect(0, 0, screen.x, screen.y), {0, 0}, {1, 1}};

    Frame parent{Rect(0, 0, screen.x, screen.y), {0, 0}, {1, 1}};
    if (const RectTransform* p = ParentRect(object)) parent = p->Resolve();

    const Rect& pr = parent.rect;
    const Vector2 cornerMin = pr.Min() + Vector2::Scale(layout_.anchorMin, pr.Size());
    const Vector2 cornerMax = pr.Min() + Vector2::Scale(layout_.anchorMax, pr.Size());
    // In an 800 x 600 parent, with anchors and pivot at 0.5, no offset and sizeDelta 100 x 100,
    // both corners are (400, 300) and min becomes (350, 250).
    const Vector2 size = cornerMax - cornerMin + layout_.sizeDelta;
    const Vector2 reference = cornerMin + Vector2::Scale(layout_.pivot, cornerMax - cornerMin);
    const Vector2 pivotPoint = reference + layout_.anchoredPosition;
    const Vector2 min = pivotPoint - Vector2::Scale(layout_.pivot, size);

    const Vector3 local = object.GetTransform().LocalScale();
    const Vector2 own{local.x, local.y};
    const Vector2 scale = Vector2::Scale(parent.scale, own);
    // Scaling about the pivot point: that point stays where the parent's mapping puts it.
    const Vector2 origin =
        parent.origin + Vector2::Scale(Vector2::Scale(parent.scale, pivotPoint), {1 - own.x, 1 - own.y});
    // The rectangle stays unscaled because children measure their anchors in it; scaling it here
    // would count the scale twice.
    return Frame{Rect(min.x, min.y, size.x, size.y), origin, scale};
}

Rect RectTransform::ScreenRect() const {
    const Frame f = Resolve();
    const Vector2 a = f.origin + Vector2::Scale(f.scale, f.rect.Min());
    const Vector2 b = f.origin + Vector2::Scale(f.scale, f.rect.Max());
    // A negative size or scale mirrors the rectangle; report it with its corners in order.
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Vector2 RectTransform::ScreenScale() const {
    return Resolve().scale;
}

}  // namespace Engine
