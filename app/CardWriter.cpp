#include "app/CardWriter.h"

#include <stdexcept>
#include <system_error>

#include "app/SceneObjects.h"
#include "app/ShareCard.h"
#include "game/scene/FinishedBurger.h"
#include "game/scene/GameScene.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/host/Host.h"

namespace {

/// The program's name, which the card's file takes.
constexpr const char* ProgramName = "tall-order";

}  // namespace

CardWriter::~CardWriter() {
    if (sceneSubscription_ != 0) Engine::SceneManager::SceneLoaded().Remove(sceneSubscription_);
}

void CardWriter::Attach(std::filesystem::path cardFile) {
    cardFile_ = std::move(cardFile);
    sceneSubscription_ = Engine::SceneManager::SceneLoaded().Add(
        [this](Engine::Scene scene, Engine::LoadSceneMode) { OnSceneLoaded(scene); });
}

void CardWriter::OnSceneLoaded(const Engine::Scene& scene) {
    FinishedBurger* burger = FindInScene<FinishedBurger>(scene);
    burger_ = Engine::Ref<FinishedBurger>(burger);
    if (!burger) return;
    if (!cardFile_.empty())
        burger->burgerFinishedEvent.AddListener([this](const FinishedBurger::Snapshot&) { WriteCard(); });
    burger->savePictureEvent.AddListener([this] { SavePicture(); });
}

void CardWriter::WriteCard() {
    const FinishedBurger* burger = burger_.Get();
    if (!burger || !burger->Last()) return;
    try {
        if (ShareCard::Draw(*burger->Last(), GameScene::Title).WritePng(cardFile_)) {
            ++written_;
            return;
        }
        Engine::Log::Error("cannot write the card " + cardFile_.string());
    } catch (const std::runtime_error& e) {
        Engine::Log::Error(std::string("cannot draw the card: ") + e.what());
    }
    failed_ = true;
}

void CardWriter::SavePicture() {
    const FinishedBurger* burger = burger_.Get();
    if (!burger || !burger->Last()) return;
    const std::filesystem::path dataFolder = Engine::Runtime::Current().Settings().dataDirectory;
    const std::string name = ShareCard::FileName(*burger->Last(), ProgramName);
    // Drawn into the data folder first, so a half-written file never shows among the player's pictures;
    // not into a shared temporary folder, where a fixed name could be taken over by someone else's link.
    const std::filesystem::path drawn = dataFolder / (name + ".part");
    try {
        if (!ShareCard::Draw(*burger->Last(), GameScene::Title).WritePng(drawn)) {
            Engine::Log::Error("cannot write the picture " + drawn.string());
            return;
        }
    } catch (const std::runtime_error& e) {
        Engine::Log::Error(std::string("cannot draw the picture: ") + e.what());
        return;
    }
    const std::string saved = Engine::Host::SavePicture(drawn, name, dataFolder);
    if (!saved.empty()) Engine::Log::Info("picture saved: " + saved);
    // A page's share sheet or download answers later, if at all; the press has done its part.
    if (FinishedBurger* b = burger_.Get()) b->OnPictureSaved();
}
