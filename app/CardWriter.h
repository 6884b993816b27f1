#pragma once

#include <filesystem>

#include "platform/engine/CallbackList.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RuntimeModule.h"
#include "platform/engine/Scene.h"

class FinishedBurger;

/// Writes share cards: the card of every finished game to the file of --card (each game's over the last
/// one's), and, when the player presses "Save picture", the last game's card into the player's pictures
/// (the page's share sheet or a download in a browser). Draws in memory; only listens to the scene.
class CardWriter final : public Engine::RuntimeModule {
public:
    CardWriter() = default;
    ~CardWriter() override;

    /// Starts listening; `cardFile` empty: only the player's requests write cards.
    void Attach(std::filesystem::path cardFile);

    /// False once writing a card to the --card file failed (an error is logged).
    bool CardsWritten() const { return !failed_; }
    /// Cards written to the --card file so far.
    int Written() const { return written_; }

private:
    void OnSceneLoaded(const Engine::Scene& scene);
    void WriteCard();
    void SavePicture();

    std::filesystem::path cardFile_;
    int written_ = 0;
    bool failed_ = false;
    Engine::SubscriptionId sceneSubscription_ = 0;
    Engine::Ref<FinishedBurger> burger_;
};
