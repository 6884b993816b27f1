#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallbackList.h"

namespace Keld::Adverts {

/// The script of the placeholder advert ("Canvas(DummyAd)"): a full-screen overlay whose three buttons
/// play an advert's outcome by hand. It only reports which button was pressed; the advert controller
/// decides what that means and closes the copy. Main thread.
class DummyAd : public Engine::Behaviour {
public:
    DummyAd() = default;
    DummyAd(const DummyAd& other) = default;

    /// The close-early button was pressed.
    Engine::CallbackList<> closeEarlyAction;
    /// The complete button was pressed.
    Engine::CallbackList<> completeAction;
    /// The failed button was pressed.
    Engine::CallbackList<> failedAction;
    /// The copy has been destroyed, by `Close` or with its scene. A scene load takes the copy away
    /// without any button: the controller then ends the display as failed.
    Engine::CallbackList<> destroyedAction;

    /// Button operations: each raises its list when it has subscribers; none closes the overlay.
    void OnCloseEarlyPressed();
    void OnCompletePressed();
    void OnFailedPressed();
    /// Destroys the copy's object, buttons included (at the end of the frame).
    void Close();

    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    /// Moves the copy last among its siblings, above whatever else is on screen.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Keld::Adverts
