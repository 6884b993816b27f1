/*
 * Carries the mode for a scene load, Single by default; a bare mode never converts to it
 * implicitly.
 */
#pragma once

#include "platform/engine/LoadSceneMode.h"

namespace Engine {

/// The engine's load-parameter record.
struct LoadSceneParameters {
    LoadSceneMode loadSceneMode = LoadSceneMode::Single;

    LoadSceneParameters() = default;
    explicit LoadSceneParameters(LoadSceneMode mode) : loadSceneMode(mode) {}
};

}  // namespace Engine
