/*
 * Turns button presses and the object's destruction into raises of the matching callback lists.
 * Close raises nothing itself: destroyedAction comes from OnDestroy, so it also fires when a scene
 * load removes the copy.
 */
#include "framework/adverts/DummyAd.h"

#include "platform/engine/GameObject.h"

namespace Keld::Adverts {

void DummyAd::Awake() {
    GetTransform().SetAsLastSibling();
}

void DummyAd::OnCloseEarlyPressed() {
    if (closeEarlyAction.HasSubscribers()) closeEarlyAction.Invoke();
}

void DummyAd::OnCompletePressed() {
    if (completeAction.HasSubscribers()) completeAction.Invoke();
}

void DummyAd::OnFailedPressed() {
    if (failedAction.HasSubscribers()) failedAction.Invoke();
}

void DummyAd::OnDestroy() {
    if (destroyedAction.HasSubscribers()) destroyedAction.Invoke();
}

void DummyAd::Close() {
    Engine::Destroy(GetGameObject());
}

}  // namespace Keld::Adverts
