#include "framework/ui/LoadingScreenTemplate.h"

#include "framework/ui/LoadingScreen.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Keld::UI {

namespace {
// Templates must be registered before the engine starts.
const bool registered = [] {
    Engine::Resources::RegisterTemplate(LoadingScreenTemplate::Path, &LoadingScreenTemplate::Build);
    return true;
}();

// Above the game's own UI and any advert overlay below this order.
constexpr int loadingScreenSortOrder = 1000;
}  // namespace

void LoadingScreenTemplate::Build(Engine::GameObject& root) {
    root.AddComponent<Engine::Canvas>(loadingScreenSortOrder);

    // A full-screen backdrop that also takes every tap while the screen is up.
    Engine::GameObject& screen = Engine::GameObject::Create("Screen", root.GetTransform());
    screen.AddComponent<Engine::RectTransform>(Engine::RectTransform::Layout::Stretch());
    screen.AddComponent<Engine::Image>(Engine::Color::FromBytes(24, 20, 18), true);

    Engine::GameObject& label = Engine::GameObject::Create("Label", screen.GetTransform());
    label.AddComponent<Engine::RectTransform>(Engine::RectTransform::Layout::Stretch());
    label.AddComponent<Engine::Text>(Engine::Text::Settings{.text = "Loading...",
                                                            .fontSize = 48,
                                                            .color = Engine::Color::White(),
                                                            .alignment = Engine::TextAnchor::MiddleCenter});

    root.AddComponent<LoadingScreen>().SetScreenObject(&screen);
    // Saved hidden: it shows only when asked to.
    screen.SetActive(false);
}

}  // namespace Keld::UI
