#pragma once

#include <array>
#include <memory>

#include "platform/engine/Behaviour.h"

namespace Engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

/// The desktop game's pause overlay: the pause key (Esc, a gamepad's Start) and, when asked for, the
/// window losing focus open it over the dimmed, stopped game, with Resume, Sound on/off and Quit; the
/// pause key again resumes. It pauses through the engine (`Application::SetPaused`): behaviours hear the
/// pause notice, and the clock stands still on top of the time scale, so an advert that closes while
/// the overlay shows (and sets the time scale back) cannot start the game under it. Its backdrop covers
/// the screen, so neither taps nor tap keys reach the game while it shows.
///
/// Lives on its own object in the persistent scene (`Create`): a restart of the game keeps it. Its
/// canvas lies above the game's UI and below adverts, so an advert shown meanwhile stays on top.
/// Its sound control is the scene's sound switch (SoundSwitch): the same choice, kept under the same
/// preference key. Main thread only.
class PauseMenu final : public Engine::Behaviour {
public:
    struct Settings {
        /// The window losing focus or being minimised opens the overlay too.
        bool pauseOnFocusLoss = true;
        /// Sort order of the overlay's canvas: above the game's (0), below adverts (1000 and up).
        int sortOrder = 900;
    };

    /// Name of the object that carries the menu.
    static constexpr const char* ObjectName = "PauseMenu";
    /// Names of the three controls' objects, for players and tests that press them.
    static constexpr const char* ResumeButton = "ResumeButton";
    static constexpr const char* SoundButton = "SoundButton";
    static constexpr const char* QuitButton = "QuitButton";

    /// Creates the menu's object with its (hidden) overlay, and applies the stored sound choice.
    static PauseMenu& Create(Settings settings);
    static PauseMenu& Create();

    PauseMenu();
    explicit PauseMenu(Settings settings) : settings_(settings) {}
    /// A copy has the settings only: its overlay is built by `Create`.
    PauseMenu(const PauseMenu& other) : Behaviour(other), settings_(other.settings_) {}
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    /// Whether the overlay shows.
    bool IsOpen() const;
    /// Shows the overlay and pauses the game; does nothing when it already shows.
    void Open();
    /// Hides the overlay and lets the game go on; does nothing when it is hidden.
    void Resume();
    /// Turns every sound and the music off or on again, and stores the choice (as the sound switch does).
    void ToggleSound();
    /// Ends the program after this frame (with the quit notice).
    void QuitGame();
    /// The overlay's root object (its canvas).
    Engine::GameObject* Overlay() const { return overlay_; }

protected:
    void Update() override;
    /// Keeps the column of buttons apart once they have grown to a thumb's size on a dense display.
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

private:
    void ShowSoundState();
    void Arrange();

    Settings settings_;
    Engine::GameObject* overlay_ = nullptr;  // a child of this object: lives as long as it does
    Engine::Text* soundText_ = nullptr;      // likewise
    // Likewise: the backdrop panel, the title and the buttons from the top down.
    Engine::RectTransform* panel_ = nullptr;
    Engine::RectTransform* title_ = nullptr;
    std::array<Engine::RectTransform*, 3> buttons_{};
};
