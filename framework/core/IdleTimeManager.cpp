#include "framework/core/IdleTimeManager.h"

#include <functional>
#include <optional>

#include "framework/core/LegacyDateText.h"
#include "framework/general/SetTimer.h"
#include "platform/clock/TamperResistantClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessStateReset.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StartupInitializer.h"

namespace {

// Created on the first delivery attempt and reused by every delay timer.
std::optional<std::function<void()>> deliveryHandler;

constexpr float DeliveryDelay = 0.1f;

}  // namespace

struct IdleTimeManagerSetup {
    static void Initialize() { IdleTimeManager::Initialize(); }
    static void ResetForTests() { IdleTimeManager::ResetForTests(); }
};

static const Engine::StartupInitializer registration{&IdleTimeManagerSetup::Initialize};
static const Engine::ProcessStateReset resetForTests{&IdleTimeManagerSetup::ResetForTests};

void IdleTimeManager::ResetForTests() {
    TimeSinceAway = {};
    IdleTimeListeners = {};
    deliveryHandler.reset();
}

void IdleTimeManager::Initialize() {
    IdleTimeListeners = {};
    Engine::SceneManager::ActiveSceneChanged().Add(&OnActiveSceneChanged);
}

void IdleTimeManager::OnActiveSceneChanged(Engine::Scene, Engine::Scene next) {
    IdleTimeListeners = {};
    std::vector<IIdleTimeListener*> found;
    for (Engine::GameObject* root : next.GetRootGameObjects()) {
        found.clear();
        root->GetComponentsInChildren(found, true);
        for (IIdleTimeListener* listener : found) {
            IdleTimeListeners.push_back(
                {Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(listener)), listener});
        }
    }
    TryProcessIdleTime();
}

void IdleTimeManager::TryProcessIdleTime() {
    if (TimeSinceAway == Clock::TimeSpan::Zero()) return;
    if (!deliveryHandler) deliveryHandler = &DeliverIdleTime;
    // Every call starts its own timer on purpose: a late one delivers 0 after an earlier one cleared.
    Keld::General::SetTimer::StartTimer(DeliveryDelay, *deliveryHandler,
                                        "IdleTimeManager_Process_Idle_Time_Delay_Timer", true);
}

void IdleTimeManager::DeliverIdleTime() {
    if (IdleTimeListeners.empty()) return;
    const double seconds = TimeSinceAway.TotalSeconds();
    // A copy: a listener may change scenes (and so the list) while it is being called.
    const std::vector<Listener> listeners = IdleTimeListeners;
    for (const Listener& l : listeners) {
        // A listener destroyed since the scene change is skipped rather than called through a dangling
        // pointer.
        if (l.component.Get() == nullptr) continue;
        l.listener->OnRecoverFromIdle(seconds);
    }
    TimeSinceAway = Clock::TimeSpan::Zero();
}

void IdleTimeManager::OnRecoverFromIdle(const Clock::DateTime& idleStarted) {
    const Clock::TimeSpan elapsed = Clock::TamperResistantClock::Instance().Now() - idleStarted;
    if (elapsed > TimeSinceAway) TimeSinceAway = elapsed;
    TryProcessIdleTime();
}

std::string IdleTimeManager::GetLegacyDateString(const Clock::DateTime& dateTime) {
    return LegacyDateText::Write(dateTime);
}

Clock::DateTime IdleTimeManager::ConvertFromLegacyDateString(std::string_view dataTime,
                                                             const Clock::DateTime& defaultTime) {
    return LegacyDateText::Read(dataTime, defaultTime);
}
