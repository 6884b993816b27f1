/*
 * Plays one clip in two directions and keeps a process-wide flag that tells the first game after
 * launch from later ones. OnInitialise poses the display by that flag, OnStartGameplay plays the
 * way out of the end-game look once and sets it, and OnEndGameplay runs the clip forward. The flag
 * outlives scene reloads, so a rebuilt display starts in its in-game look.
 */
#include "game/flow/ScoreDisplay.h"

#include "framework/helper/AnimationHelper.h"
#include "platform/engine/ProcessStateReset.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/AnimationState.h"

namespace {
bool hasPlayed = false;  // one per process
}  // namespace

ScoreDisplay::ScoreDisplay(Engine::Ref<Engine::Animation> animationEndGame)
    : animationEndGame_(std::move(animationEndGame)) {}

bool ScoreDisplay::HasPlayed() {
    return hasPlayed;
}
void ScoreDisplay::ResetForTests() {
    hasPlayed = false;
}
static const Engine::ProcessStateReset resetForTests{&ScoreDisplay::ResetForTests};

void ScoreDisplay::SetNormalizedSpeed(float normalizedSpeed) {
    Engine::Animation* animation = animationEndGame_.Get();
    if (!animation) return;
    const Engine::AnimationClip* clip = animation->Clip();
    if (!clip) return;
    if (Engine::AnimationState* state = animation->GetState(clip->Name())) {
        state->SetNormalizedSpeed(normalizedSpeed);
    }
}

void ScoreDisplay::OnInitialise(GameplayController& gameplayController) {
    GameplayBehaviour::OnInitialise(gameplayController);
    if (Engine::Animation* animation = animationEndGame_.Get()) {
        Keld::Helper::AnimationHelper::SampleAnimationNormalized(*animation, hasPlayed ? 0.0f : 1.0f, true);
    }
}

void ScoreDisplay::OnStartGameplay() {
    GameplayBehaviour::OnStartGameplay();
    if (hasPlayed) return;
    // Pairs with the pose at normalized time 1 set in OnInitialise: speed -1 runs from there back
    // to 0.
    SetNormalizedSpeed(-1.0f);
    if (Engine::Animation* animation = animationEndGame_.Get()) animation->Play();
    hasPlayed = true;
}

void ScoreDisplay::OnEndGameplay(bool gameplaySuccess) {
    GameplayBehaviour::OnEndGameplay(gameplaySuccess);
    Engine::Animation* animation = animationEndGame_.Get();
    if (!animation) return;
    SetNormalizedSpeed(1.0f);
    // Rewinds first, so the run covers the whole clip wherever the last one stopped.
    Keld::Helper::AnimationHelper::SampleAnimationNormalized(*animation, 0.0f, true);
    animation->Play();
}
