#include "game/scene/PauseMenu.h"

#include <algorithm>
#include <string>

#include "game/scene/GameSounds.h"
#include "game/scene/ScaleForSmallScreens.h"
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

// The column as laid out for a 960-unit screen: button size, the buttons' centres from the top down,
// the title's, and the backdrop panel's centre and size (unit: screen units from the middle).
constexpr Engine::Vector2 ButtonSize{340.0f, 92.0f};
constexpr float ButtonY[3] = {70.0f, -45.0f, -160.0f};
constexpr float TitleY = 250.0f;
constexpr float PanelY = 60.0f;
constexpr Engine::Vector2 PanelSize{440.0f, 600.0f};
constexpr int CaptionSize = 40;
/// Past half of any button's height: drawn clamped, the ends stay round however a button grows.
constexpr float PillRadius = 1000.0f;
/// The buttons grow whole, caption and all, to a thumb's size and readable words on a small display.
constexpr ScaleForSmallScreens::Settings ButtonGrowth{ScaleForSmallScreens::ReadableMillimetres,
                                                      ScaleForSmallScreens::ThumbMillimetres};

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

/// A pill like the game's own buttons; its caption's object is `captionName`.
Engine::Button& AddButton(GameObject& parent, const char* name, const char* caption, float y, Color color,
                          Engine::Text** captionOut = nullptr, const char* captionName = "Text",
                          Color captionColor = Color::White()) {
    GameObject& o = GameObject::Create(name, parent.GetTransform());
    o.AddComponent<Engine::RectTransform>(Centred(y, ButtonSize.x, ButtonSize.y));
    o.AddComponent<Engine::Image>(color).SetCornerRadius(PillRadius);
    Engine::Button& button = o.AddComponent<Engine::Button>();
    o.AddComponent<ScaleForSmallScreens>(ButtonGrowth);
    Engine::Text& text =
        Label(o, captionName, caption, CaptionSize, Engine::RectTransform::Layout::Stretch());
    text.SetColor(captionColor);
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
    menu.panel_ = &panel.AddComponent<Engine::RectTransform>(Centred(PanelY, PanelSize.x, PanelSize.y));
    panel.AddComponent<Engine::Image>(Color(0.06f, 0.07f, 0.11f, 0.92f));
    menu.title_ = Label(overlay, "Title", "Paused", 72, Centred(TitleY, 400.0f, 100.0f))
                      .GetGameObject()
                      .GetComponent<Engine::RectTransform>();
    Engine::Button* buttons[] = {
        &AddButton(overlay, ResumeButton, "Resume", ButtonY[0], Color::FromBytes(46, 160, 67)),
        // The game's own sound switch, in the menu's column.
        &AddButton(overlay, SoundButton, "", ButtonY[1], SoundSwitch::ButtonColor, &menu.soundText_,
                   "SoundText", SoundSwitch::LabelColor),
        &AddButton(overlay, QuitButton, "Quit", ButtonY[2], Color::FromBytes(190, 60, 50))};
    buttons[0]->OnClick.AddListener(menu, &PauseMenu::Resume);
    buttons[1]->OnClick.AddListener(menu, &PauseMenu::ToggleSound);
    buttons[2]->OnClick.AddListener(menu, &PauseMenu::QuitGame);
    for (std::size_t i = 0; i < menu.buttons_.size(); ++i)
        menu.buttons_[i] = buttons[i]->GetGameObject().GetComponent<Engine::RectTransform>();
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
    Arrange();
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
    if (soundText_) soundText_->SetText(SoundSwitch::Label(GameSounds::SoundOn()));
}

void PauseMenu::Arrange() {
    if (!panel_ || !title_) return;
    // The buttons' own size rule, asked ahead of them: they may size themselves after this in a frame.
    const float grown = ScaleForSmallScreens::ScaleFor(ButtonSize, static_cast<float>(CaptionSize),
                                                       ButtonGrowth, Engine::Input::UnitsPerMillimetre());
    const Engine::Vector2 size = ButtonSize * grown;
    // The middle button stays; the others keep at least their laid-out gap to it, and the title and the
    // panel's edges their laid-out distances to the outer ones.
    const float gap = ButtonY[0] - ButtonY[1] - ButtonSize.y;
    const float spacing = std::max(ButtonY[0] - ButtonY[1], size.y + gap);
    const float y[3] = {ButtonY[1] + spacing, ButtonY[1], ButtonY[1] - spacing};
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]) buttons_[i]->SetAnchoredPosition({0.0f, y[i]});
    }
    const float titleY = y[0] + (TitleY - ButtonY[0]);
    title_->SetAnchoredPosition({0.0f, titleY});
    constexpr float topMargin = PanelY + PanelSize.y * 0.5f - TitleY;
    constexpr float bottomMargin = (ButtonY[2] - ButtonSize.y * 0.5f) - (PanelY - PanelSize.y * 0.5f);
    const float top = titleY + topMargin;
    const float bottom = y[2] - size.y * 0.5f - bottomMargin;
    panel_->SetAnchoredPosition({0.0f, (top + bottom) * 0.5f});
    // As wide as the grown buttons with the laid-out margins beside them.
    panel_->SetSizeDelta({std::max(PanelSize.x, size.x + (PanelSize.x - ButtonSize.x)), top - bottom});
}

void PauseMenu::LateUpdate() {
    if (IsOpen()) Arrange();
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
