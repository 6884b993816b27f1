/*
 * Turns a type into an asset path, the folder prefix plus the type's short name, and both loaders
 * go through `PathOf`, so types sharing a short name share one path.
 */
#include "framework/core/KeldResourcesHelper.h"

#include "platform/engine/Resources.h"

namespace Keld {

std::string KeldResourcesHelper::PathOf(Engine::TypeId type) {
    return KeldRelativeResourcesLocation() + Engine::TypeRegistry::ShortName(type);
}

std::optional<std::string> KeldResourcesHelper::LoadObject(Engine::TypeId type) {
    return Engine::Resources::LoadText(PathOf(type));
}

Engine::GameObject* KeldResourcesHelper::LoadSceneObject(Engine::TypeId type) {
    return Engine::Resources::LoadTemplate(PathOf(type));
}

}  // namespace Keld
