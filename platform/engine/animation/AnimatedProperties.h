#pragma once

#include "platform/engine/animation/AnimatedProperty.h"

namespace Engine {

/// The properties every object can animate: the local position and scale of its transform (world units)
/// and the material colour of its `MeshRenderer` (channels 0..1).
class AnimatedProperties {
public:
    static AnimatedProperty LocalPositionX();
    static AnimatedProperty LocalPositionY();
    static AnimatedProperty LocalPositionZ();
    static AnimatedProperty LocalScaleX();
    static AnimatedProperty LocalScaleY();
    static AnimatedProperty LocalScaleZ();
    static AnimatedProperty ColorR();
    static AnimatedProperty ColorG();
    static AnimatedProperty ColorB();
    static AnimatedProperty ColorA();
};

}  // namespace Engine
