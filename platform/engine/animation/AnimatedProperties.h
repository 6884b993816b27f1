#pragma once

#include "platform/engine/animation/AnimatedProperty.h"

namespace Engine {

/// The properties every object can animate: the local position and scale of its transform (world units),
/// the anchored position of its `RectTransform` (UI offsets, px), and the colour (channels 0..1) of its
/// `MeshRenderer` and of its UI graphics (`Image`, `Text`).
class AnimatedProperties {
public:
    static AnimatedProperty LocalPositionX();
    static AnimatedProperty LocalPositionY();
    static AnimatedProperty LocalPositionZ();
    static AnimatedProperty LocalScaleX();
    static AnimatedProperty LocalScaleY();
    static AnimatedProperty LocalScaleZ();
    static AnimatedProperty AnchoredPositionX();
    static AnimatedProperty AnchoredPositionY();
    static AnimatedProperty ColorR();
    static AnimatedProperty ColorG();
    static AnimatedProperty ColorB();
    static AnimatedProperty ColorA();
};

}  // namespace Engine
