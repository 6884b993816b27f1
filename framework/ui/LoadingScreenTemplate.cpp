#include "framework/ui/LoadingScreenTemplate.h"

#include "framework/ui/LoadingScreen.h"
#include "platform/engine/Resources.h"

namespace Keld::UI {

namespace {
// Templates must be registered before the engine starts.
const bool registered = [] {
    Engine::Resources::RegisterTemplate(LoadingScreenTemplate::Path, &LoadingScreenTemplate::Build);
    return true;
}();
}  // namespace

void LoadingScreenTemplate::Build(Engine::GameObject& root) {
    Engine::GameObject& screen = Engine::GameObject::Create("Screen", root.GetTransform());
    root.AddComponent<LoadingScreen>().SetScreenObject(&screen);
    screen.SetActive(false);
}

}  // namespace Keld::UI
