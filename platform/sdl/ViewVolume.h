#pragma once

#include <utility>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/render/Bounds.h"
#include "platform/sdl/CameraView.h"

namespace Engine {

/// The box an orthographic camera sees, and the questions the renderer asks of it to leave out what
/// cannot show: whether a mesh may show at all, how far a box reaches along the view, and whether one
/// box may hide another. Set once a frame.
class ViewVolume {
public:
    /// Frames `camera`'s view of a screen of `width` x `height` pixels (at least 1 each).
    void Set(const CameraView& camera, int width, int height);

    const CameraView& Camera() const { return camera_; }
    /// Whether a mesh with local box `local`, placed at world = position + rotation * (scale * local), may
    /// show in the view.
    bool InView(const Bounds& local, const Vector3& position, const Quaternion& rotation,
                const Vector3& scale) const;
    /// How far a world box reaches along the view from the camera: nearest and farthest.
    std::pair<float, float> AlongView(const Bounds& box) const;
    /// Whether anything inside `behind` could be hidden by something inside `front` (world boxes).
    bool MayHide(const Bounds& front, const Bounds& behind) const;
    /// Where a world point shows on the screen: -1 to 1 from left to right and from bottom to top.
    Vector2 OnScreen(const Vector3& point) const;
    /// The screen rectangle around a world box, lowest and highest corner, in the same units.
    std::pair<Vector2, Vector2> OnScreen(const Bounds& box) const;

private:
    CameraView camera_;
    Vector3 right_, up_, forward_;          // the camera's axes, unit vectors in world space
    float halfWidth_ = 0, halfHeight_ = 0;  // world units
};

}  // namespace Engine
