#include "framework/adverts/DummyAdTemplate.h"

#include "framework/adverts/DummyAd.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace Keld::Adverts {

namespace {
const bool registered = [] {
    Engine::Resources::RegisterTemplate(DummyAdTemplate::Path, &DummyAdTemplate::Build);
    return true;
}();
}  // namespace

void DummyAdTemplate::Build(Engine::GameObject& root) {
    root.SetName(Path);
    root.AddComponent<DummyAd>();
}

}  // namespace Keld::Adverts
