/*
 * Registers a builder for the placeholder advert during static initialisation and finds the
 * buttons of a copy that is on screen. Build puts the canvas, the backdrop and the DummyAd script
 * on the root, then adds a title and three buttons as direct children. FindShownButton relies on
 * that shape: it looks for the script on scene roots and for the names one level below.
 */
#include "framework/adverts/DummyAdTemplate.h"

#include "framework/adverts/DummyAd.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace Keld::Adverts {

namespace {

// Templates must be registered before the engine starts.
const bool registered = [] {
    Engine::Resources::RegisterTemplate(DummyAdTemplate::Path, &DummyAdTemplate::Build);
    return true;
}();

// Creates one button under the root and wires its click to a member function of the given script.
// Only the vertical offset varies between buttons; all share the 360 by 90 size.
void AddButton(Engine::GameObject& root, DummyAd& dummy, const char* name, const char* caption, float y,
               Engine::Color color, void (DummyAd::*pressed)()) {
    Engine::GameObject& button = Engine::GameObject::Create(name, root.GetTransform());
    Engine::RectTransform::Layout layout;
    layout.anchoredPosition = {0.0f, y};
    layout.sizeDelta = {360.0f, 90.0f};
    button.AddComponent<Engine::RectTransform>(layout);
    button.AddComponent<Engine::Image>(color);
    button.AddComponent<Engine::Button>().OnClick.AddListener(dummy, pressed);

    // The caption sits on a child stretched over the button, so it follows the size set above and
    // stays centred.
    Engine::GameObject& label = Engine::GameObject::Create("Text", button.GetTransform());
    label.AddComponent<Engine::RectTransform>(Engine::RectTransform::Layout::Stretch());
    label.AddComponent<Engine::Text>(
        Engine::Text::Settings{caption, 36, Engine::Color::White(), Engine::TextAnchor::MiddleCenter, false});
}

}  // namespace

// The pointer refers to an object of the overlay, so it must not be kept past the overlay's
// destruction.
Engine::GameObject* DummyAdTemplate::FindShownButton(const char* buttonName) {
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        // Close destroys only at the end of the frame, so an overlay that was just closed is still
        // listed here and has to be passed over.
        if (root->IsDestroyPending() || !root->ActiveInHierarchy() || !root->GetComponent<DummyAd>())
            continue;
        for (std::size_t i = 0; i < root->ChildCount(); ++i) {
            if (root->ChildAt(i).Name() == buttonName) return &root->ChildAt(i);
        }
    }
    return nullptr;
}

void DummyAdTemplate::Build(Engine::GameObject& root) {
    root.SetName(Path);
    // Above every other canvas; the dimmed backdrop takes the taps meant for the game below.
    root.AddComponent<Engine::Canvas>(1000);
    root.AddComponent<Engine::RectTransform>(Engine::RectTransform::Layout::Stretch());
    root.AddComponent<Engine::Image>(Engine::Color(0.05f, 0.05f, 0.1f, 0.9f));
    // Added before the buttons, because each of them is wired to this instance.
    DummyAd& dummy = root.AddComponent<DummyAd>();

    Engine::GameObject& title = Engine::GameObject::Create("Title", root.GetTransform());
    Engine::RectTransform::Layout titleLayout;
    titleLayout.anchoredPosition = {0.0f, 260.0f};
    titleLayout.sizeDelta = {480.0f, 80.0f};
    title.AddComponent<Engine::RectTransform>(titleLayout);
    title.AddComponent<Engine::Text>(Engine::Text::Settings{"Placeholder advert", 44, Engine::Color::White(),
                                                            Engine::TextAnchor::MiddleCenter, false});

    // The offsets step by 120 (100, -20, -140) while a button is 90 high, which leaves a gap of 30
    // between neighbours.
    AddButton(root, dummy, CompleteButton, "Complete", 100.0f, Engine::Color::FromBytes(46, 160, 67),
              &DummyAd::OnCompletePressed);
    AddButton(root, dummy, CloseEarlyButton, "Close early", -20.0f, Engine::Color::FromBytes(90, 96, 110),
              &DummyAd::OnCloseEarlyPressed);
    AddButton(root, dummy, FailButton, "Fail", -140.0f, Engine::Color::FromBytes(190, 60, 50),
              &DummyAd::OnFailedPressed);
}

}  // namespace Keld::Adverts
