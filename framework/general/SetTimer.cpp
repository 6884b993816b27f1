#include "framework/general/SetTimer.h"

#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/Ref.h"

namespace Keld::General {

std::string SetTimer::DefaultName(float duration) {
    return "Timer " + Engine::NumberText::Format(duration) + "s";
}

SetTimer& SetTimer::CreateTimerInScene(std::optional<std::string> name, bool keepAcrossSceneLoads) {
    Engine::GameObject& object = Engine::GameObject::Create(name ? *name : std::string("Timer"));
    if (keepAcrossSceneLoads) Engine::DontDestroyOnLoad(object);
    return object.AddComponent<SetTimer>();
}

void SetTimer::StartTimer(float duration, std::function<void()> onComplete,
                          std::optional<std::string> objectName, bool keepAcrossSceneLoads) {
    if (!onComplete) throw std::invalid_argument("StartTimer needs an onComplete callback");
    SetTimer& timer =
        CreateTimerInScene(objectName ? *objectName : DefaultName(duration), keepAcrossSceneLoads);
    timer.SetTimerDuration(duration);
    Engine::Ref<SetTimer> self(timer);
    timer.TimerCompleteAction.Add([self, onComplete = std::move(onComplete)] {
        // The object goes after the callback, also when the callback throws: its error still reaches
        // the engine (which logs it), and the timer, which can never fire again, does not stay behind.
        struct DestroyAfterwards {
            const Engine::Ref<SetTimer>& timer;
            ~DestroyAfterwards() {
                if (SetTimer* t = timer.Get()) Engine::Destroy(t->GetGameObject());
            }
        } destroyAfterwards{self};
        onComplete();
    });
    timer.ActivateTimer(true);
}

}  // namespace Keld::General
