#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/render/Camera.h"

namespace Engine {

/// Where the orthographic camera stands and what it frames.
struct CameraView {
    Vector3 position{0, 0, -10};
    Quaternion rotation = Quaternion::Identity();
    /// Half the visible height (unit: world units).
    float orthographicSize = 5.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    /// Shown where nothing is drawn, with `backgroundGradient` as Camera::Settings has them (a frame
    /// with no camera shows a default camera's).
    Color background = Camera::Settings{}.backgroundColor;
    float backgroundGradient = Camera::Settings{}.backgroundGradient;
};

}  // namespace Engine
