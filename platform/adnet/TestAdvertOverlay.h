#pragma once

#include <memory>

#include "platform/adnet/AdFormat.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace AdNetwork {

/// The full-screen test advert the stand-in network shows for an interstitial or a rewarded video: a
/// "Test advert" title and a close control (the object named `CloseButtonName`); a rewarded video
/// counts down `ServeSettings::RewardCountdown` real seconds, then rewards and completes. Pressing close
/// removes the overlay; the network reports the close on its worker thread.
///
/// The overlay lives in the persistent scene, above every game canvas, so a scene load cannot take it
/// away while the game waits for it to close. Main thread.
class TestAdvertOverlay : public Engine::Behaviour {
public:
    /// Name of the overlay's root object.
    static constexpr const char* ObjectName = "Canvas(TestAdvert)";
    /// Name of the close control's object, for players and bots that press it.
    static constexpr const char* CloseButtonName = "TestAdvertCloseButton";

    /// Creates the overlay for a show of `format`.
    static void Show(AdFormat format);
    /// The overlay on screen (the last one shown), or null.
    static TestAdvertOverlay* Current() { return current_.Get(); }
    /// The close control of the overlay on screen, or null: what a player presses to close it.
    static Engine::Button* FindCloseButton();

    TestAdvertOverlay(AdFormat format, float countdown) : format_(format), remaining_(countdown) {}
    TestAdvertOverlay(const TestAdvertOverlay&) = default;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    /// The close control: the overlay goes and the network reports the close.
    void OnClosePressed();
    AdFormat Format() const { return format_; }
    /// Real seconds left before a rewarded video completes; 0 once it has (unit: s).
    float RemainingSeconds() const { return remaining_; }

protected:
    void Update() override;

private:
    AdFormat format_;
    float remaining_;
    bool completed_ = false;
    bool closed_ = false;
    Engine::Text* countdownText_ = nullptr;  // a child of this object: lives as long as it does
    Engine::Button* closeButton_ = nullptr;  // likewise
    static inline Engine::Ref<TestAdvertOverlay> current_;
};

}  // namespace AdNetwork
