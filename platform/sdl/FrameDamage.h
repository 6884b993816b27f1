#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/render/Bounds.h"
#include "platform/sdl/CameraView.h"
#include "platform/sdl/UiVertex.h"

namespace Engine {

class ViewVolume;

/// Which pixels of a frame differ from the frames before, so that a window whose back buffer still holds
/// an earlier frame redraws only those. A frame's damage is the screen rectangle around every mesh that
/// appeared, went or changed (lit again, or into another batch) and around the UI triangles that
/// changed; where the meshes kept are drawn in another order, around those from the first change of
/// order on. The camera moving or turning, its background changing or the screen changing size damages
/// the whole screen. A frame is `Begin`, `AddMesh` for each mesh in the order drawn, `AddUi`, then
/// `Redraw`. Main thread only.
class FrameDamage {
public:
    /// A rectangle of pixels from the bottom left: [x0, x1) x [y0, y1).
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        void Add(const Rect& other);
        bool operator==(const Rect&) const = default;
    };

    /// Starts a frame of `camera`'s view on a screen of `width` x `height` pixels.
    void Begin(const CameraView& camera, int width, int height);
    /// One mesh drawn this frame, in draw order: `key` is the same in two frames exactly when it is drawn
    /// the same way (its lighting and its batch), `box` its world box.
    void AddMesh(std::uint64_t key, const Bounds& box, const ViewVolume& view);
    /// The frame's UI.
    void AddUi(const std::vector<UiVertex>& ui);
    /// The rectangle to redraw in a back buffer that holds the frame drawn `age` frames ago (0: nothing
    /// known of it, the whole screen) and remembers this frame for the next.
    Rect Redraw(int age);
    /// Forgets the frames before: the next frame is redrawn whole.
    void Forget() { known_ = 0; }

private:
    struct Drawn {
        std::uint64_t key;
        Rect rect;
    };
    /// Frames whose damage is remembered; an older back buffer is redrawn whole.
    static constexpr int History = 4;

    Rect Whole() const { return {0, 0, width_, height_}; }
    Rect Around(float x0, float y0, float x1, float y1) const;
    /// Damage from the meshes: those in one frame only, and those drawn in another order.
    void CompareMeshes();
    /// Damage from the UI: its triangles that differ.
    void CompareUi();

    CameraView camera_, lastCamera_;
    int width_ = 0, height_ = 0, lastWidth_ = 0, lastHeight_ = 0;
    std::vector<Drawn> drawn_, lastDrawn_;
    std::vector<std::uint64_t> sorted_, lastSorted_;
    std::vector<UiVertex> ui_, lastUi_;
    Rect damage_;
    bool whole_ = false;
    /// This frame's damage and the frames' before, newest first; `known_` of them are.
    std::array<Rect, History> history_{};
    int known_ = 0;
};

}  // namespace Engine
