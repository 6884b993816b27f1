#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "framework/core/KeldResourcesHelper.h"
#include "framework/ui/UiCanvas.h"
#include "platform/engine/ProcessStateReset.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StartupInitializer.h"
#include "platform/engine/reflection/TypeRegistry.h"

namespace Keld::UI {

/// Hands out one persistent instance of each UI canvas kind. The first request for a kind instantiates
/// its template from "Keld/" + the kind's class name, keeps the copy across scene loads and remembers
/// its root's canvas component under the kind; later requests return the same one. An entry goes only
/// when other code has destroyed its canvas: the next request then makes the instance anew. Class-wide
/// state for the process; main thread only.
///
/// A kind of the game's own is one call away (`RegisterCanvas`):
///
///     UiController::RegisterCanvas<ScoreCanvas>([](Engine::GameObject& root) {
///         root.AddComponent<Engine::Canvas>(10);
///         root.AddComponent<ScoreCanvas>();
///     });
///     ScoreCanvas* score = UiController::GetUiCanvas<ScoreCanvas>();  // later, in a running game
class UiController {
public:
    UiController() = delete;

    /// Creates the empty registry; does nothing once it exists. Runs at start-up.
    static void Initialize();

    /// The one instance of canvas kind T, created on first request and again after other code has
    /// destroyed it. Null when the template's root carries no UiCanvas. Throws std::logic_error
    /// when no template exists for T, and std::invalid_argument when the root's canvas is another kind.
    template <class T>
    static T* GetUiCanvas() {
        static_assert(std::is_base_of_v<UiCanvas, T>);
        UiCanvas* canvas = GetUiCanvas(Engine::TypeOf<T>());
        if (!canvas) return nullptr;
        T* typed = dynamic_cast<T*>(canvas);
        if (!typed)
            throw std::invalid_argument("UI canvas registered for " +
                                        Engine::TypeRegistry::ShortName(Engine::TypeOf<T>()) +
                                        " is of another kind");
        return typed;
    }

    /// Registers canvas kind T: `build` fills in the root of its template (the canvas component T on the
    /// root, and what it shows below), which the first `GetUiCanvas<T>()` instantiates. Stored at
    /// "Keld/" + T's class name without its namespace, so two kinds of one name collide. Call it before
    /// that first request, for example at the start of `main`; a second call replaces the first.
    template <class T>
    static void RegisterCanvas(std::function<void(Engine::GameObject&)> build) {
        static_assert(std::is_base_of_v<UiCanvas, T>);
        Engine::Resources::RegisterTemplate(KeldResourcesHelper::PathOf(Engine::TypeOf<T>()),
                                            std::move(build));
    }

private:
    // Between tests (see Engine::ProcessStateReset): no registry yet, as before
    // start-up.
    static void ResetForTests();
    static void InitializeOnAssemblyLoad();
    static UiCanvas* GetUiCanvas(Engine::TypeId uiCanvasType);

    static inline bool isInitialized_ = false;
    static inline std::optional<std::unordered_map<Engine::TypeId, Engine::Ref<UiCanvas>>> uiCanvases_;
    static const Engine::StartupInitializer initializer_;
    static const Engine::ProcessStateReset resetForTests_;
};

}  // namespace Keld::UI
