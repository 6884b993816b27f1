/*
 * Registers the scenes by name and build function; the first one added gets index 0.
 */
#include "game/GameBuildList.h"

#include "game/scene/GameScene.h"

Engine::BuildList GameBuildList() {
    Engine::BuildList list;
    list.Add(GameScene::Name, &GameScene::Build);
    return list;
}
