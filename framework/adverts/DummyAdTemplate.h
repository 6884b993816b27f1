#pragma once

namespace Engine {
class GameObject;
}

namespace Keld::Adverts {

/// The placeholder advert's template "Canvas(DummyAd)", registered at the top of the resources: a
/// full-screen canvas with `DummyAd` on its root and three buttons wired to its button operations.
class DummyAdTemplate {
public:
    DummyAdTemplate() = delete;

    /// The template's name and resource path.
    static constexpr const char* Path = "Canvas(DummyAd)";
    /// Names of the three button objects (children of the root), for players and bots that press them.
    static constexpr const char* CompleteButton = "DummyAdCompleteButton";
    static constexpr const char* CloseEarlyButton = "DummyAdCloseEarlyButton";
    static constexpr const char* FailButton = "DummyAdFailButton";
    /// Fills in the template's root object.
    static void Build(Engine::GameObject& root);
    /// The button `buttonName` of a placeholder advert on screen in the active scene, or null. Main thread.
    static Engine::GameObject* FindShownButton(const char* buttonName);
};

}  // namespace Keld::Adverts
