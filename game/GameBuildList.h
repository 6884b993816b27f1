#pragma once

#include "game/scene/GameScene.h"
#include "platform/engine/BuildList.h"

/// The game's scenes, each built with `scene`, the program's choices for it; build index 0 is the game
/// scene.
Engine::BuildList GameBuildList(const GameScene::Settings& scene = {});
