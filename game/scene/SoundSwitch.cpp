/*
 * Keeps the sound state in GameSounds, the stored preference and the labels in step; the labels
 * are written last, because they read the state back from GameSounds.
 */
#include "game/scene/SoundSwitch.h"

#include "game/scene/GameSounds.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/Text.h"

void SoundSwitch::RemapReferences(const Engine::CloneMap& map) {
    for (auto& label : labels) map.Remap(label);
}

void SoundSwitch::Awake() {
    // The key stores "off", so a player without a saved choice gets 0, sound on.
    GameSounds::SetSoundOn(Engine::PlayerPrefs::GetInt(SoundOffSaveKey, 0) == 0);
    ShowLabels();
}

void SoundSwitch::OnToggle() {
    const bool on = !GameSounds::SoundOn();
    GameSounds::SetSoundOn(on);
    Engine::PlayerPrefs::SetInt(SoundOffSaveKey, on ? 0 : 1);
    ShowLabels();
}

void SoundSwitch::ShowLabels() {
    for (const auto& label : labels) {
        if (Engine::Text* text = label.Get()) text->SetText(Label(GameSounds::SoundOn()));
    }
}
