#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"

namespace Engine {

/// The root of a piece of UI drawn over the scene (screen overlay): its object covers the whole screen,
/// and the UI elements below it (objects with a RectTransform and a Graphic) are drawn in tree order,
/// each one over those before it.
///
/// Canvases stack by `SortOrder`: a higher order is drawn above and hit-tested first; between equal
/// orders the canvas enabled later lies above. A Canvas below another Canvas is part of the outer one
/// (its sort order plays no part). A canvas takes part while it is active and enabled; a copy made by
/// `Instantiate` joins when it wakes.
class Canvas final : public Component {
public:
    Canvas() = default;
    explicit Canvas(int sortOrder) : sortOrder_(sortOrder) {}
    /// A copy keeps the sort order; it is not registered until it is enabled.
    Canvas(const Canvas& other) : Component(other), sortOrder_(other.sortOrder_) {}
    std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int sortOrder) { sortOrder_ = sortOrder; }

    /// True when no ancestor object has a Canvas: this one is drawn and hit-tested on its own.
    bool IsRootCanvas() const;
    /// Order in which canvases were enabled, the tie-break between equal sort orders; 0 while disabled.
    std::uint64_t EnableSequence() const { return enableSequence_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortOrder_ = 0;
    std::uint64_t enableSequence_ = 0;
};

}  // namespace Engine
