/*
 * Creates one persistent object at the first named active scene and forwards its engine notices to
 * the class-wide lists. Initialize subscribes to scene changes at start-up; OnActiveSceneChanged
 * ends that subscription and builds the object, whose pause, quit and update calls then raise the
 * lists.
 */
#include "framework/core/FrameloopEventBroadcaster.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessStateReset.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StartupInitializer.h"

namespace {

Engine::SubscriptionId activeSceneSubscription = 0;

}  // namespace

// A friend of the broadcaster, so the two registrations below can reach its private static
// functions.
struct FrameloopEventBroadcasterSetup {
    static void Initialize() { FrameloopEventBroadcaster::Initialize(); }
    static void ResetForTests() { FrameloopEventBroadcaster::ResetForTests(); }
};

static const Engine::StartupInitializer registration{&FrameloopEventBroadcasterSetup::Initialize};
static const Engine::ProcessStateReset resetForTests{&FrameloopEventBroadcasterSetup::ResetForTests};

void FrameloopEventBroadcaster::ResetForTests() {
    ApplicationPauseAction.Clear();
    ApplicationQuitAction.Clear();
    UpdateAction.Clear();
    activeSceneSubscription = 0;
}

void FrameloopEventBroadcaster::Initialize() {
    activeSceneSubscription = Engine::SceneManager::ActiveSceneChanged().Add(&OnActiveSceneChanged);
}

void FrameloopEventBroadcaster::OnActiveSceneChanged(Engine::Scene, Engine::Scene next) {
    // A nameless scene leaves the subscription in place, so the next change of active scene is
    // tried again.
    if (next.Name().empty()) return;
    // Unsubscribing first makes this run once per process, whatever the steps below do.
    Engine::SceneManager::ActiveSceneChanged().Remove(activeSceneSubscription);
    activeSceneSubscription = 0;
    Engine::GameObject& object = Engine::GameObject::Create("FrameloopEventBroadcaster");
    // Otherwise the object would go with its scene, and with the handler already removed nothing
    // here would create another.
    Engine::DontDestroyOnLoad(object);
    object.AddComponent<FrameloopEventBroadcaster>();
}

void FrameloopEventBroadcaster::OnApplicationPause(bool pauseStatus) {
    if (ApplicationPauseAction.HasSubscribers()) ApplicationPauseAction.Invoke(pauseStatus);
}

void FrameloopEventBroadcaster::OnApplicationQuit() {
    if (ApplicationQuitAction.HasSubscribers()) ApplicationQuitAction.Invoke();
}

void FrameloopEventBroadcaster::Update() {
    if (UpdateAction.HasSubscribers()) UpdateAction.Invoke();
}
