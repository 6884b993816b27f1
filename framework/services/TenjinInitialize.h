#pragma once

#include "framework/services/AttributionKey.h"
#include "platform/engine/Behaviour.h"

/// Connects the install-attribution client on the component's first frame and on every return of the
/// app from the background (never when it goes there). Place it in a scene that starts with the app.
/// With a missing or malformed key it does nothing (the key's check has warned). Main thread only.
class TenjinInitialize : public Engine::Behaviour {
public:
    /// Uses the build's key.
    TenjinInitialize() : TenjinInitialize(Keld::ThirdPartySupport::AttributionKey::FromBuild()) {}
    /// Uses `key` (tools and tests).
    explicit TenjinInitialize(Keld::ThirdPartySupport::AttributionKey key) : key_(std::move(key)) {}

    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

private:
    void Start() override;
    void OnApplicationPause(bool pauseStatus) override;
    void Connect();

    Keld::ThirdPartySupport::AttributionKey key_;
};
