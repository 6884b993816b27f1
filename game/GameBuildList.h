#pragma once

#include "platform/engine/BuildList.h"

/// The game's scenes; build index 0 is the game scene.
Engine::BuildList GameBuildList();
