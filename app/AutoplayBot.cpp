#include "app/AutoplayBot.h"

#include "app/SceneObjects.h"
#include "framework/adverts/DummyAd.h"
#include "framework/adverts/DummyAdTemplate.h"
#include "game/flow/GameplayController.h"
#include "game/flow/RestartGameHandler.h"
#include "game/stack/IngredientDropper.h"
#include "game/stack/IngredientPhysical.h"
#include "game/stack/IngredientSpawner.h"
#include "game/stack/TransformMover.h"
#include "platform/adnet/AdFormat.h"
#include "platform/adnet/AdService.h"
#include "platform/adnet/TestAdvertOverlay.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"

namespace {

/// Frames between two taps of the bot, so each tap is a separate press and release.
constexpr int tapSpacing = 4;
/// A driven interstitial stays up this long before the bot closes it (unit: frames).
constexpr int advertFrames = 30;
/// The first game starts only on a tap after this much game time (see the start handler).
constexpr float earliestStartTap = 1.05f;

}  // namespace

AutoplayBot::~AutoplayBot() {
    if (sceneSubscription_ != 0) Engine::SceneManager::SceneLoaded().Remove(sceneSubscription_);
}

void AutoplayBot::Attach(TapAction tap, Settings settings) {
    tap_ = std::move(tap);
    settings_ = settings;
    generator_.Seed(settings.seed);
    sceneSubscription_ = Engine::SceneManager::SceneLoaded().Add(
        [this](Engine::Scene scene, Engine::LoadSceneMode) { OnSceneLoaded(scene); });
}

void AutoplayBot::OnSceneLoaded(const Engine::Scene& scene) {
    controller_ = Engine::Ref<GameplayController>(FindInScene<GameplayController>(scene));
    mover_ = Engine::Ref<TransformMover>(FindInScene<TransformMover>(scene));
    dropper_ = Engine::Ref<IngredientDropper>(FindInScene<IngredientDropper>(scene));
    spawner_ = Engine::Ref<IngredientSpawner>(FindInScene<IngredientSpawner>(scene));
    const RestartGameHandler* restart = FindInScene<RestartGameHandler>(scene);
    restartControl_ =
        Engine::Ref<Engine::GameObject>(restart ? restart->requestRestartObject.Get() : nullptr);
    aimedAt_.Reset();
}

void AutoplayBot::Tap(Engine::Vector2 screenPoint) {
    framesSinceTap_ = 0;
    tap_(screenPoint);
}

float AutoplayBot::TopOfStackX() const {
    // The last ingredient of the list is the one being carried; the top of the stack is the one before
    // it, or the bottom bun.
    const IngredientSpawner* spawner = spawner_.Get();
    if (spawner) {
        const IngredientList& list = spawner->SpawnedIngredients();
        for (std::size_t i = list.size(); i-- > 0;) {
            const IngredientPhysical* below = list[i].Get();
            if (below && below->HasRecordedImpact()) return below->GetTransform().Position().x;
        }
    }
    return 0.0f;
}

void AutoplayBot::PlayDrop() {
    TransformMover* mover = mover_.Get();
    IngredientDropper* dropper = dropper_.Get();
    if (!mover || !dropper || mover->Paused() || !dropper->IsMonitoringForDrop() || dropper->BlockDrops())
        return;
    Engine::Transform* carried = mover->MovementTransform();
    if (!carried) return;
    const float x = carried->Position().x;
    if (aimedAt_.Get() != carried) {
        aimedAt_ = Engine::Ref<Engine::Transform>(carried);
        // Aiming between the top and the middle of the plate keeps the stack from leaning ever further.
        aim_ = 0.5f * TopOfStackX() + static_cast<float>(generator_.Normal(0.0, settings_.aimError));
        lastX_ = x;
        stillFrames_ = 0;
        return;
    }
    const float step = x - lastX_;
    lastX_ = x;
    stillFrames_ = step == 0.0f ? stillFrames_ + 1 : 0;
    // Held in the middle (the tutorial), or about to pass the aim when the tap lands next frame.
    const bool held = stillFrames_ >= 3;
    if (held || x + step >= aim_)
        Tap({Engine::Input::ScreenSize().x * 0.5f, Engine::Input::ScreenSize().y * 0.45f});
}

void AutoplayBot::TapCentreOf(const Engine::GameObject& control) {
    if (const auto* rect = control.GetComponent<Engine::RectTransform>()) {
        const Engine::Rect r = rect->ScreenRect();
        Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
}

void AutoplayBot::DriveAdNetwork() {
    AdNetwork::AdService& network = AdNetwork::AdService::Instance();
    // The network reports ready once per process; asking again would cost a round trip to its thread
    // every frame.
    if (!readyReported_) readyReported_ = network.ReportReady() > 0;
    for (const AdNetwork::AdFormat format : {AdNetwork::AdFormat::Banner, AdNetwork::AdFormat::Interstitial,
                                             AdNetwork::AdFormat::RewardedVideo}) {
        while (network.PendingLoads(format) > 0) {
            const bool filled = generator_.Unit() < settings_.fillRate;
            network.FinishLoad(format,
                               filled ? std::nullopt : std::optional<std::string>(settings_.failureMessage));
        }
    }
    // An interstitial holds the game's clock until it closes.
    heldFrames_ = Engine::Time::TimeScale() == 0.0f ? heldFrames_ + 1 : 0;
    if (heldFrames_ == advertFrames) network.CloseInterstitial();
}

const Engine::GameObject* AutoplayBot::ShownCompleteButton() {
    const Engine::Scene scene = Engine::SceneManager::GetActiveScene();
    roots_.clear();
    scene.GetRootGameObjects(roots_);
    // Roots keep their order and new ones go at the end: walk back from the end to the last root seen.
    // A new scene, or a last root since destroyed or moved, means looking at all of them once.
    std::size_t firstNew = 0;
    if (scene == watchedScene_) {
        if (const Engine::GameObject* last = lastRootSeen_.Get()) {
            firstNew = roots_.size();
            while (firstNew > 0 && roots_[firstNew - 1] != last) --firstNew;
        }
    } else {
        placeholder_.Reset();
    }
    watchedScene_ = scene;
    lastRootSeen_ = Engine::Ref<Engine::GameObject>(roots_.empty() ? nullptr : roots_.back());
    for (std::size_t i = firstNew; i < roots_.size(); ++i) {
        if (roots_[i]->GetComponent<Keld::Adverts::DummyAd>())
            placeholder_ = Engine::Ref<Engine::GameObject>(roots_[i]);
    }
    const Engine::GameObject* shown = placeholder_.Get();
    if (!shown || shown->IsDestroyPending() || !shown->ActiveInHierarchy()) return nullptr;
    for (std::size_t i = 0; i < shown->ChildCount(); ++i) {
        const Engine::GameObject& child = shown->ChildAt(i);
        if (child.Name() == Keld::Adverts::DummyAdTemplate::CompleteButton) return &child;
    }
    return nullptr;
}

void AutoplayBot::AfterLateUpdate() {
    if (settings_.driveAdNetwork) DriveAdNetwork();
    // A player's pause (the pause menu) is the player's to end.
    if (Engine::Application::IsPaused()) return;
    ++framesSinceTap_;
    if (framesSinceTap_ < tapSpacing) return;
    // An interstitial holds the game until it is closed, as a player would.
    if (const Engine::Button* close = AdNetwork::TestAdvertOverlay::FindCloseButton()) {
        if (close->GetGameObject().ActiveInHierarchy()) {
            TapCentreOf(close->GetGameObject());
            return;
        }
    }
    // In the editor the placeholder advert stands in for the network's; the bot watches it to the end.
    if (const Engine::GameObject* complete = ShownCompleteButton()) {
        TapCentreOf(*complete);
        return;
    }
    const GameplayController* controller = controller_.Get();
    if (!controller) return;

    if (controller->IsInPreStart() && !controller->IsPlayingGame()) {
        // Only the first game of a launch waits for a tap; later ones start by themselves.
        if (!GameplayController::HasPlayedSinceBoot() && Engine::Time::CurrentTime() > earliestStartTap) {
            Tap({Engine::Input::ScreenSize().x * 0.5f, Engine::Input::ScreenSize().y * 0.45f});
        }
        return;
    }
    if (controller->IsPlayingGame()) {
        PlayDrop();
        return;
    }
    if (controller->IsInEndGame()) {
        const Engine::GameObject* control = restartControl_.Get();
        if (control && control->ActiveInHierarchy()) TapCentreOf(*control);
    }
}
