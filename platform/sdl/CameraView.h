#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace Engine {

/// Where the orthographic camera stands and what it frames.
struct CameraView {
    Vector3 position{0, 0, -10};
    Quaternion rotation = Quaternion::Identity();
    /// Half the visible height (unit: world units).
    float orthographicSize = 5.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    /// Shown where nothing is drawn: a vertical gradient from this colour (bottom) to a lighter one.
    Color background = Color::FromBytes(250, 214, 165);
};

}  // namespace Engine
