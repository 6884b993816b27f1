/*
 * Works out one uniform local scale from the element's size and its smallest text, both measured
 * with the element's own current scale divided out, so that running it every frame settles on a
 * value instead of growing further. Apply gathers the texts once, measures them, and hands the
 * figures to ScaleFor, which takes the larger of the two needs.
 */
#include "game/scene/ScaleForSmallScreens.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {

/// The scale that makes `size` (unit: screen units, as drawn at scale 1) at least `millimetres` on a
/// display of `unitsPerMillimetre`; 1 when it already is.
float Needed(float size, float millimetres, float unitsPerMillimetre) {
    // A size of 0 (no text) or a minimum of 0 (not a tap target) asks for no growth; written
    // negated, the tests catch NaN too.
    if (!(size > 0.0f) || !(millimetres > 0.0f)) return 1.0f;
    return std::max(1.0f, millimetres * unitsPerMillimetre / size);
}

}  // namespace

float ScaleForSmallScreens::ScaleFor(Engine::Vector2 laidOut, float smallestFontSize,
                                     const Settings& settings, float unitsPerMillimetre) {
    if (!std::isfinite(unitsPerMillimetre) || unitsPerMillimetre <= 0.0f) return 1.0f;
    // At 12 units per millimetre, a 340 by 92 button with a 9 mm target needs 108 / 92, about
    // 1.17.
    return std::max(
        Needed(smallestFontSize, settings.minimumTextMillimetres, unitsPerMillimetre),
        Needed(std::min(laidOut.x, laidOut.y), settings.minimumTargetMillimetres, unitsPerMillimetre));
}

void ScaleForSmallScreens::CollectTexts(Engine::GameObject& object, bool self) {
    if (!self && object.GetComponent<ScaleForSmallScreens>()) return;
    std::vector<Engine::Text*> own;
    object.GetComponents(own);
    for (Engine::Text* text : own) texts_.emplace_back(*text);
    Engine::Transform& t = object.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) CollectTexts(t.GetChild(i).GetGameObject(), false);
}

void ScaleForSmallScreens::Apply() {
    auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    if (!rect) return;
    if (!collected_) {
        CollectTexts(GetGameObject(), true);
        collected_ = true;
    }
    Engine::Transform& transform = GetTransform();
    const Engine::Vector3 own = transform.LocalScale();
    const Engine::Vector2 drawn = rect->ScreenScale();
    // All four are divisors here or below, so an element scaled to nothing keeps its scale.
    if (own.x == 0.0f || own.y == 0.0f || drawn.x == 0.0f || drawn.y == 0.0f) return;
    // What the element's parents draw it at, and each text's font as drawn at this element's scale 1.
    const float parent = drawn.y / own.y;
    float smallest = 0.0f;
    for (const Engine::Ref<Engine::Text>& ref : texts_) {
        const Engine::Text* text = ref.Get();
        if (!text || text->FontSize() <= 0 || text->GetText().empty()) continue;
        const auto* at = text->GetGameObject().GetComponent<Engine::RectTransform>();
        const float between = at ? at->ScreenScale().y / drawn.y : 1.0f;
        // With an own scale of 1.5 drawn at 3, `parent` is 2, and size 20 text on the element
        // itself counts as 40.
        const float font = static_cast<float>(text->FontSize()) * between * parent;
        smallest = smallest == 0.0f ? font : std::min(smallest, font);
    }
    const Engine::Rect r = rect->ScreenRect();
    const Engine::Vector2 laidOut{r.width / drawn.x * parent, r.height / drawn.y * parent};
    const float scale = ScaleFor(laidOut, smallest, settings_, Engine::Input::UnitsPerMillimetre());
    if (scale != own.x || scale != own.y) transform.SetLocalScale({scale, scale, own.z});
}
