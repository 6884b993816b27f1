#include "game/scene/PauseMenu.h"

#include <string>

#include "framework/ui/TouchTarget.h"
#include "game/scene/GameSounds.h"
#include "game/scene/SoundSwitch.h"
#include "platform/engine/Application.h"
#include "platform/engine/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {

using Engine::Color;
using Engine::GameObject;

Engine::RectTransform::Layout Centred(float y, float width, float height) {
    Engine::RectTransform::Layout l;
    l.anchoredPosition = {0.0f, y};
    l.sizeDelta = {width, height};
    return l;
}

Engine::Text& Label(GameObject& parent, const char* name, std::string text, int size,
                    const Engine::RectTransform::Layout& at) {
    GameObject& o = GameObject::Create(name, parent.GetTransform());
    o.AddComponent<Engine::RectTransform>(at);
    return o.AddComponent<Engine::Text>(Engine::Text::Settings{std::move(text), size, Color::White(),
                                                               Engine::TextAnchor::MiddleCenter, false});
}

Engine::Button& AddButton(GameObject& parent, const char* name, const char* caption, float y, Color color,
                          Engine::Text** captionOut = nullptr) {
    GameObject& o = GameObject::Create(name, parent.GetTransform());
    o.AddComponent<Engine::RectTransform>(Centred(y, 340.0f, 92.0f));
    o.AddComponent<Engine::Image>(color);
    Engine::Button& button = o.AddComponent<Engine::Button>();
    o.AddComponent<Keld::UI::TouchTarget>();
    Engine::Text& text = Label(o, "Text", caption, 40, Engine::RectTransform::Layout::Stretch());
    if (captionOut) *captionOut = &text;
    return button;
}

}  // namespace

PauseMenu::PauseMenu() : PauseMenu(Settings{}) {}

PauseMenu& PauseMenu::Create() {
    return Create(Settings{});
}

PauseMenu& PauseMenu::Create(Settings settings) {
    GameObject& root = GameObject::Create(ObjectName);
    Engine::DontDestroyOnLoad(root);
    PauseMenu& menu = root.AddComponent<PauseMenu>(settings);

    GameObject& overlay = GameObject::Create("Canvas(Pause)", root.GetTransform());
    overlay.AddComponent<Engine::RectTransform>(Engine::RectTransform::Layout::Stretch());
    overlay.AddComponent<Engine::Canvas>(settings.sortOrder);
    // The dimmed game shows through; the backdrop takes every tap meant for the game below.
    overlay.AddComponent<Engine::Image>(Color(0.02f, 0.03f, 0.06f, 0.62f));
    // A panel under the menu keeps the game's own titles from showing through the words.
    GameObject& panel = GameObject::Create("Panel", overlay.GetTransform());
    panel.AddComponent<Engine::RectTransform>(Centred(60.0f, 440.0f, 600.0f));
    panel.AddComponent<Engine::Image>(Color(0.06f, 0.07f, 0.11f, 0.92f));
    Label(overlay, "Title", "Paused", 72, Centred(250.0f, 400.0f, 100.0f));
    AddButton(overlay, ResumeButton, "Resume", 70.0f, Color::FromBytes(46, 160, 67))
        .OnClick.AddListener(menu, &PauseMenu::Resume);
    AddButton(overlay, SoundButton, "", -45.0f, Color::FromBytes(70, 96, 140), &menu.soundText_)
        .OnClick.AddListener(menu, &PauseMenu::ToggleSound);
    AddButton(overlay, QuitButton, "Quit", -160.0f, Color::FromBytes(190, 60, 50))
        .OnClick.AddListener(menu, &PauseMenu::QuitGame);
    overlay.SetActive(false);
    menu.overlay_ = &overlay;

    // The same choice as the scene's sound switch, under the same key.
    GameSounds::SetSoundOn(Engine::PlayerPrefs::GetInt(SoundSwitch::SoundOffSaveKey, 0) == 0);
    menu.ShowSoundState();
    return menu;
}

bool PauseMenu::IsOpen() const {
    return overlay_ && overlay_->ActiveSelf();
}

void PauseMenu::Open() {
    if (!overlay_ || IsOpen()) return;
    ShowSoundState();
    overlay_->SetActive(true);
    Engine::Application::SetPaused(true);
}

void PauseMenu::Resume() {
    if (!IsOpen()) return;
    overlay_->SetActive(false);
    Engine::Application::SetPaused(false);
}

void PauseMenu::ToggleSound() {
    // Through the scene's switch where there is one, so its own buttons show the change too.
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (SoundSwitch* sceneSwitch = root->GetComponentInChildren<SoundSwitch>(true)) {
            sceneSwitch->OnToggle();
            ShowSoundState();
            return;
        }
    }
    const bool on = !GameSounds::SoundOn();
    GameSounds::SetSoundOn(on);
    Engine::PlayerPrefs::SetInt(SoundSwitch::SoundOffSaveKey, on ? 0 : 1);
    ShowSoundState();
}

void PauseMenu::QuitGame() {
    Engine::Application::Quit();
}

void PauseMenu::ShowSoundState() {
    if (soundText_) soundText_->SetText(GameSounds::SoundOn() ? "Sound: on" : "Sound: off");
}

void PauseMenu::Update() {
    if (!Engine::Input::GetPauseKeyDown()) return;
    if (IsOpen()) {
        Resume();
    } else {
        Open();
    }
}

void PauseMenu::OnApplicationPause(bool paused) {
    if (paused && settings_.pauseOnFocusLoss) Open();
}
