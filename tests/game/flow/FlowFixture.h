#pragma once

// A small game scene for the flow tests: a controller with recording gameplay components below it, every
// hook, callback list and inspector event written into one journal.

#include <functional>
#include <string>
#include <vector>

#include "game/flow/GameplayBehaviour.h"
#include "game/flow/GameplayController.h"
#include "platform/engine/BuildList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessStateReset.h"
#include "platform/engine/Ref.h"

namespace FlowTest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}
// Each test starts with an empty journal, like the rest of the process's state.
inline const Engine::ProcessStateReset journalReset{[] { Journal().clear(); }};

inline const char* Text(bool value) {
    return value ? "true" : "false";
}

/// Writes "<tag>.<Hook>(<argument>)" for every phase hook; `onHook` runs after each entry, for tests that
/// raise requests from inside a hook.
class Recorder : public GameplayBehaviour {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}

    std::function<void(const std::string& hook)> onHook;

    void OnInitialise(GameplayController& gameplayController) override {
        GameplayBehaviour::OnInitialise(gameplayController);
        Note("OnInitialise()");
    }
    void OnEnterGameplayMode() override { Note("OnEnterGameplayMode()"); }
    void OnPreStartGameplay(bool fromRestart) override {
        Note(std::string("OnPreStartGameplay(") + Text(fromRestart) + ")");
    }
    void OnStartGameplay() override { Note("OnStartGameplay()"); }
    void OnEndGameplay(bool success) override { Note(std::string("OnEndGameplay(") + Text(success) + ")"); }
    void OnEndGameplayHandled(bool success) override {
        Note(std::string("OnEndGameplayHandled(") + Text(success) + ")");
    }
    void OnPauseGameplay(bool pause) override { Note(std::string("OnPauseGameplay(") + Text(pause) + ")"); }
    void OnExitGameplay() override { Note("OnExitGameplay()"); }

    // The subclass-only queries, opened for the tests.
    using GameplayBehaviour::GetGameplayController;
    using GameplayBehaviour::IsGameplayModeActive;
    using GameplayBehaviour::IsInEndGame;
    using GameplayBehaviour::IsInPreStart;
    using GameplayBehaviour::IsPlayingGame;

private:
    void Note(const std::string& hook) {
        Journal().push_back(tag_ + "." + hook);
        if (onHook) onHook(hook);
    }
    std::string tag_;
};

/// What a built scene hands back to the test (valid while the scene is loaded).
struct FlowScene {
    Engine::Ref<GameplayController> controller;
    Engine::Ref<Recorder> a, b, c, d;  // discovery order
    Engine::Ref<Recorder> inactive;    // on an object that is inactive when the scene wakes
};

/// Journals every callback list and inspector event of `controller`.
inline void RecordAnnouncements(GameplayController& controller) {
    auto note = [](const char* name) { return [name] { Journal().push_back(name); }; };
    controller.EnteredGameplayModeAction.Add(note("EnteredGameplayModeAction"));
    controller.StartedPreGameplayAction.Add(note("StartedPreGameplayAction"));
    controller.StartedGameplayAction.Add(note("StartedGameplayAction"));
    controller.EndedGameAction.Add(note("EndedGameAction"));
    controller.GameplayCompleteAction.Add(note("GameplayCompleteAction"));
    controller.HandledEndGameAction.Add(note("HandledEndGameAction"));
    controller.ExitedGameAction.Add(note("ExitedGameAction"));
    controller.controllerStartedEvent.AddListener(note("controllerStartedEvent"));
    controller.gameplayPreStartEvent.AddListener(note("gameplayPreStartEvent"));
    controller.gameplayStartedEvent.AddListener(note("gameplayStartedEvent"));
    controller.gameplayExitEvent.AddListener(note("gameplayExitEvent"));
    controller.gameplayEndEvent.AddListener(note("gameplayEndEvent"));
    controller.gameplayCompleteSuccessEvent.AddListener(note("gameplayCompleteSuccessEvent"));
    controller.gameplayCompleteFailedEvent.AddListener(note("gameplayCompleteFailedEvent"));
}

/// Scene 0: "Controller" [GameplayController, Recorder a] with children "B" [b] (child "C" [c]), "D" [d]
/// and the inactive "Off" [inactive]; an unrelated root "Outside" has no gameplay component.
inline Engine::BuildList FlowBuildList(FlowScene& out) {
    Engine::BuildList list;
    list.Add("Game", [&out](Engine::Scene&) {
        using Engine::GameObject;
        GameObject& root = GameObject::Create("Controller");
        GameplayController& controller = root.AddComponent<GameplayController>();
        RecordAnnouncements(controller);
        out.controller = controller;
        out.a = root.AddComponent<Recorder>("a");
        GameObject& b = GameObject::Create("B", root.GetTransform());
        out.b = b.AddComponent<Recorder>("b");
        out.c = GameObject::Create("C", b.GetTransform()).AddComponent<Recorder>("c");
        out.d = GameObject::Create("D", root.GetTransform()).AddComponent<Recorder>("d");
        GameObject& off = GameObject::Create("Off", root.GetTransform());
        off.SetActive(false);
        out.inactive = off.AddComponent<Recorder>("off");
        GameObject::Create("Outside");
    });
    return list;
}

}  // namespace FlowTest
