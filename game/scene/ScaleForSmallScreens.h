#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"

namespace Engine {
class Text;
}

/// Grows its UI element uniformly (its local scale, about its pivot) where the display shows it too
/// small in the hand: until every text on it or below it is at least `minimumTextMillimetres` tall and,
/// for a tap target, until the element is at least `minimumTargetMillimetres` tall and wide. It never
/// shrinks the element below its laid-out size. A phone on its side shows the 960-unit screen in 320 to
/// 412 CSS pixels, where the layout's small words would shrink to 8 pixels; growing the whole element
/// keeps a pill a pill and its words in proportion, where growing only its short side would square it.
///
/// The texts it sizes for are those on its object and below it when it is first enabled, leaving out
/// what lies below another element of this kind (which sizes itself, on top of this one's growth).
/// Runs on enabling and before each drawn frame (LateUpdate): add it before anything on the same object
/// that places the element by its size on screen.
class ScaleForSmallScreens final : public Engine::Behaviour {
public:
    /// 12 CSS pixels of a phone's page, the least that reads comfortably there (unit: mm).
    static constexpr float ReadableMillimetres = 12.0f / 160.0f * 25.4f;
    /// What a thumb needs on a phone screen (unit: mm).
    static constexpr float ThumbMillimetres = 9.0f;

    struct Settings {
        /// Least height of the element's words on the display (unit: mm).
        float minimumTextMillimetres = ReadableMillimetres;
        /// Least height and width of the element itself (unit: mm); 0: not a tap target.
        float minimumTargetMillimetres = 0.0f;
    };

    ScaleForSmallScreens() = default;
    explicit ScaleForSmallScreens(Settings settings) : settings_(settings) {}

    /// The local scale an element laid out at `laidOut` (unit: screen units) whose smallest words are
    /// `smallestFontSize` (0: none) takes under a parent drawn at scale 1, on a display of
    /// `unitsPerMillimetre`. 1 when the display is large enough or its density is not a positive number.
    static float ScaleFor(Engine::Vector2 laidOut, float smallestFontSize, const Settings& settings,
                          float unitsPerMillimetre);

    /// Scales the element for the display now.
    void Apply();

    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void CollectTexts(Engine::GameObject& object, bool self);

    Settings settings_;
    bool collected_ = false;
    std::vector<Engine::Ref<Engine::Text>> texts_;
};
