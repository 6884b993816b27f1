#pragma once

namespace Engine {

/// What a clip does when its time runs past either end.
enum class WrapMode {
    /// Poses the end reached, then stops and rewinds to the start.
    Once,
    /// Starts over from the other end.
    Loop,
    /// Runs back and forth.
    PingPong,
    /// Holds the end pose and keeps playing.
    ClampForever,
};

}  // namespace Engine
