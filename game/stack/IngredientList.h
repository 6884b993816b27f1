#pragma once

#include <vector>

#include "platform/engine/Ref.h"

class IngredientPhysical;

/// The spawner's list of the current game's ingredients, oldest first. The spawner owns one list object
/// for the life of its scene and hands that same object to every listener of its stack event.
using IngredientList = std::vector<Engine::Ref<IngredientPhysical>>;
