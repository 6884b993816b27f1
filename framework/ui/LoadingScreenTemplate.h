#pragma once

#include "platform/engine/GameObject.h"

namespace Keld::UI {

/// The loading screen's template, registered at "Keld/LoadingScreen": a root carrying the
/// LoadingScreen, and its screen object, saved hidden.
class LoadingScreenTemplate {
public:
    LoadingScreenTemplate() = delete;

    /// The resources path of the template.
    static constexpr const char* Path = "Keld/LoadingScreen";
    /// Fills in the template's root object.
    static void Build(Engine::GameObject& root);
};

}  // namespace Keld::UI
