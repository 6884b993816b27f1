#include "framework/core/IdleTimeManager.h"

#include <cctype>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

#include "framework/general/SetTimer.h"
#include "platform/clock/TamperResistantClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StartupInitializer.h"

namespace {

// Created on the first delivery attempt and reused by every delay timer.
std::optional<std::function<void()>> deliveryHandler;

constexpr float DeliveryDelay = 0.1f;

// A decimal integer with optional surrounding white space and one leading sign.
int ParseLegacyPiece(std::string_view piece) {
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!piece.empty() && isSpace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && isSpace(piece.back())) piece.remove_suffix(1);
    bool negative = false;
    if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
        negative = piece.front() == '-';
        piece.remove_prefix(1);
    }
    if (piece.empty()) throw std::invalid_argument("Legacy date text holds a piece that is not an integer.");
    long long value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') throw std::invalid_argument("Legacy date text holds a piece that is not an integer.");
        value = value * 10 + (c - '0');
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            throw std::out_of_range("Legacy date text holds a number too large for a date.");
        }
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) {
        throw std::out_of_range("Legacy date text holds a number too large for a date.");
    }
    return static_cast<int>(value);
}

}  // namespace

struct IdleTimeManagerSetup {
    static void Initialize() { IdleTimeManager::Initialize(); }
};

static const Engine::StartupInitializer registration{&IdleTimeManagerSetup::Initialize};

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
            IdleTimeListeners.push_back({Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(listener)),
                                         listener});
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
        // A listener destroyed since the scene change is skipped rather than called through a dangling pointer.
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
    return std::to_string(dateTime.Year()) + ":" + std::to_string(dateTime.Month()) + ":" +
           std::to_string(dateTime.Day()) + ":" + std::to_string(dateTime.Hour()) + ":" +
           std::to_string(dateTime.Minute()) + ":" + std::to_string(dateTime.Second());
}

Clock::DateTime IdleTimeManager::ConvertFromLegacyDateString(std::string_view dataTime,
                                                             const Clock::DateTime& defaultTime) {
    if (dataTime.empty()) return defaultTime;
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t colon = dataTime.find(':', begin);
        pieces.push_back(dataTime.substr(begin, colon == std::string_view::npos ? std::string_view::npos : colon - begin));
        if (colon == std::string_view::npos) break;
        begin = colon + 1;
        if (pieces.size() > 6) return defaultTime;
    }
    if (pieces.size() != 6) return defaultTime;
    int values[6];
    for (int i = 0; i < 6; ++i) values[i] = ParseLegacyPiece(pieces[i]);
    return Clock::DateTime(values[0], values[1], values[2], values[3], values[4], values[5]);
}
