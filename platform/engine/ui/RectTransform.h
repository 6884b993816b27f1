#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/ui/Rect.h"

namespace Engine {

/// The layout rectangle of a UI element, resolved in screen pixels (origin bottom left) against its
/// parent rectangle: the rectangle of the nearest ancestor that has a RectTransform, or the whole screen
/// (`Input::ScreenSize()`) when there is none. An object with a Canvas and no Canvas above it always
/// covers the whole screen, whatever its own values.
///
/// Resolution, with the parent rectangle P:
/// - anchor corners: `P.min + anchorMin * P.size` and `P.min + anchorMax * P.size`;
/// - size: anchor corner distance + `sizeDelta` (so equal anchors give a fixed size of `sizeDelta`);
/// - the pivot point lies at the pivot-weighted point between the anchor corners plus `anchoredPosition`,
///   and the rectangle is placed so that its own pivot-weighted point falls on it.
/// The object's Transform adds only its local scale (x, y), applied about the pivot point, to this
/// rectangle and everything below it; Transform position and rotation play no part in UI layout.
///
/// Values are read at each call: nothing is cached, so a change of screen size shows at once.
class RectTransform final : public Component {
public:
    /// The editor's values, for building a rectangle in one statement. Defaults: a 100 x 100 px box
    /// centred on its parent.
    struct Layout {
        /// Lower-left anchor, fraction of the parent rectangle (0..1 each).
        Vector2 anchorMin{0.5f, 0.5f};
        /// Upper-right anchor, fraction of the parent rectangle (0..1 each).
        Vector2 anchorMax{0.5f, 0.5f};
        /// Point of this rectangle that is positioned, fraction of its own size.
        Vector2 pivot{0.5f, 0.5f};
        /// Offset of the pivot from its anchor reference point (unit: px, unscaled).
        Vector2 anchoredPosition{0.0f, 0.0f};
        /// Size added to the distance between the anchor corners (unit: px, unscaled).
        Vector2 sizeDelta{100.0f, 100.0f};

        /// Fills the parent rectangle exactly.
        static Layout Stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
    };

    RectTransform() = default;
    explicit RectTransform(const Layout& layout) : layout_(layout) {}
    RectTransform(const RectTransform&) = default;
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    const Layout& GetLayout() const { return layout_; }
    void SetLayout(const Layout& layout) { layout_ = layout; }
    Vector2 AnchorMin() const { return layout_.anchorMin; }
    void SetAnchorMin(Vector2 v) { layout_.anchorMin = v; }
    Vector2 AnchorMax() const { return layout_.anchorMax; }
    void SetAnchorMax(Vector2 v) { layout_.anchorMax = v; }
    Vector2 Pivot() const { return layout_.pivot; }
    void SetPivot(Vector2 v) { layout_.pivot = v; }
    Vector2 AnchoredPosition() const { return layout_.anchoredPosition; }
    void SetAnchoredPosition(Vector2 v) { layout_.anchoredPosition = v; }
    Vector2 SizeDelta() const { return layout_.sizeDelta; }
    void SetSizeDelta(Vector2 v) { layout_.sizeDelta = v; }

    /// The rectangle on screen now, scale included (unit: px, origin bottom left).
    Rect ScreenRect() const;
    /// The product of the local scales (x, y) of this element and its ancestors' RectTransform objects:
    /// how much larger than its layout size the element appears (a renderer scales text by it).
    Vector2 ScreenScale() const;

private:
    /// Where this element's layout space lands on screen: screen = origin + scale * point.
    struct Frame {
        Rect rect;       // unscaled rectangle, in the parent's layout space
        Vector2 origin;  // maps this element's layout space to the screen
        Vector2 scale;
    };
    Frame Resolve() const;

    Layout layout_;
};

}  // namespace Engine
