#pragma once

#include <deque>
#include <memory>

#include "platform/engine/Backend.h"
#include "platform/engine/InputState.h"
#include "platform/engine/Vector2.h"

/// Wraps the window backend so the autoplay bot can tap as a player would: a scripted tap goes down in
/// the next frame and up in the one after, over whatever the window reports. (The headless backend has
/// scripted taps of its own.) Everything else, sound included, goes to the wrapped backend. Main thread only.
class ScriptedTapBackend final : public Engine::Backend {
public:
    explicit ScriptedTapBackend(std::unique_ptr<Engine::Backend> inner) : inner_(std::move(inner)) {}

    /// Queues a tap at `position` (unit: px, origin bottom left).
    void Tap(Engine::Vector2 position);

    float NextFrameDelta() override { return inner_->NextFrameDelta(); }
    void PollInput(Engine::InputState& input, Engine::BackendEvents& events) override;
    void Present(Engine::Runtime& runtime) override { inner_->Present(runtime); }
    double RealTimeNow() const override { return inner_->RealTimeNow(); }
    void SetClipboardText(const std::string& text) override { inner_->SetClipboardText(text); }
    std::string GetClipboardText() const override { return inner_->GetClipboardText(); }
    void PlayAudio(const std::shared_ptr<const Engine::AudioClip>& clip, float volume, float pitch) override {
        inner_->PlayAudio(clip, volume, pitch);
    }

private:
    std::unique_ptr<Engine::Backend> inner_;
    std::deque<Engine::Vector2> downs_;
    bool held_ = false;
    Engine::Vector2 at_;
};
