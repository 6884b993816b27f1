#pragma once

#include <memory>

#include "game/flow/GameplayBehaviour.h"
#include "platform/engine/InspectorEvent.h"

/// Puts interstitial adverts into the game: at each pre-start, when the number of games started since
/// launch is a multiple of `playAdAtStartFrequency` (not 0) and an interstitial is loaded, it shows one
/// and holds the game's clock (time scale 0) until the advert ends.
///
/// The count belongs to the process, so it survives the scene reload that begins every game. Main thread.
class AdvertDisplay : public GameplayBehaviour {
public:
    using VoidEvent = Engine::InspectorEvent<>;

    /// `playAdAtStartFrequency`: an interstitial is due when the count is a multiple of it; 0 never,
    /// a negative value acts like its magnitude.
    explicit AdvertDisplay(int playAdAtStartFrequency = 3)
        : playAdAtStartFrequency_(playAdAtStartFrequency) {}
    AdvertDisplay(const AdvertDisplay&) = default;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }
    void RemapReferences(const Engine::CloneMap& map) override { displayAdEvent_.RemapReferences(map); }

    void OnPreStartGameplay(bool fromRestart) override;
    void OnStartGameplay() override;

    /// Scene wiring: raised just before an interstitial is displayed.
    VoidEvent& DisplayAdEvent() { return displayAdEvent_; }

    /// Test-only: the count of a fresh launch (see Engine::ProcessStateReset).
    static void ResetForTests() { totalPlaysTowardAd_ = 0; }

private:
    void DisplayAd();

    static inline int totalPlaysTowardAd_ = 0;
    int playAdAtStartFrequency_;
    VoidEvent displayAdEvent_;
};
