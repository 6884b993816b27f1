#include "game/GameBuildList.h"

#include "platform/engine/GameObject.h"

Engine::BuildList GameBuildList() {
    Engine::BuildList list;
    // The game scene; its objects arrive with the gameplay.
    list.Add("Game", [](Engine::Scene&) { Engine::GameObject::Create("Main Camera"); });
    return list;
}
