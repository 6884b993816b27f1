#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"

namespace Engine {
class Text;
}

/// The sound switch: its buttons' clicks turn every sound and the music off or on again, and the choice
/// is kept in preference storage under "SoundOff" (1: off) for the next launch. Its buttons show where
/// a tap drops nothing (the start screen, the end of a game).
class SoundSwitch final : public Engine::Behaviour {
public:
    /// The preference key of the switch.
    static constexpr const char* SoundOffSaveKey = "SoundOff";

    /// The labels of the switch's buttons: "Sound on" or "Sound off".
    std::vector<Engine::Ref<Engine::Text>> labels;

    /// What a sound switch reads, wherever it is (the pause menu's too).
    static const char* Label(bool soundOn) { return soundOn ? "Sound on" : "Sound off"; }
    /// How every sound switch looks: a dark pill with gold words, named so (its words' object is
    /// "SoundText").
    static constexpr Engine::Color ButtonColor{0.08f, 0.1f, 0.18f, 0.85f};
    static constexpr Engine::Color LabelColor = Engine::Color::FromBytes(255, 214, 120);

    SoundSwitch() = default;
    SoundSwitch(const SoundSwitch&) = default;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
    void RemapReferences(const Engine::CloneMap& map) override;

    /// A click on one of the buttons.
    void OnToggle();

protected:
    /// Applies the stored choice.
    void Awake() override;

private:
    void ShowLabels();
};
