/*
 * Makes a one-scene list whose builder holds its own copy of `scene`.
 */
#include "game/GameBuildList.h"

Engine::BuildList GameBuildList(const GameScene::Settings& scene) {
    Engine::BuildList list;
    list.Add(GameScene::Name, [scene](Engine::Scene& built) { GameScene::Build(built, scene); });
    return list;
}
