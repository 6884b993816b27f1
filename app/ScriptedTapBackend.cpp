#include "app/ScriptedTapBackend.h"

void ScriptedTapBackend::Tap(Engine::Vector2 position) {
    downs_.push_back(position);
}

void ScriptedTapBackend::PollInput(Engine::InputState& input, Engine::BackendEvents& events) {
    inner_->PollInput(input, events);
    // One edge per frame: the press of a tap, then its release.
    if (held_) {
        input.up[0] = true;
        input.held[0] = false;
        input.pointer = at_;
        held_ = false;
    } else if (!downs_.empty()) {
        at_ = downs_.front();
        downs_.pop_front();
        input.down[0] = true;
        input.held[0] = true;
        input.pointer = at_;
        held_ = true;
    }
}
