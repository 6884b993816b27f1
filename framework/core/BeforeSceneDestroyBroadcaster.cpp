/*
 * Turns the engine's destroy hook into an event for subscribers.
 */
#include "framework/core/BeforeSceneDestroyBroadcaster.h"

void BeforeSceneDestroyBroadcaster::OnDestroy() {
    if (BeforeSceneDestroyedEvent.HasSubscribers()) BeforeSceneDestroyedEvent.Invoke();
}
