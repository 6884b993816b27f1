/*
 * Builds a canvas kind's instance on request and answers later requests from a map keyed by type
 * id. The map exists only once Initialize has run, which the start-up initializer sees to.
 * ResetForTests takes it away, and requests then throw until Initialize runs again.
 */
#include "framework/ui/UiController.h"

#include "framework/core/KeldResourcesHelper.h"
#include "platform/engine/GameObject.h"

namespace Keld::UI {

const Engine::StartupInitializer UiController::initializer_{&UiController::InitializeOnAssemblyLoad};

const Engine::ProcessStateReset UiController::resetForTests_{&UiController::ResetForTests};

void UiController::InitializeOnAssemblyLoad() {
    Initialize();
}

void UiController::ResetForTests() {
    uiCanvases_.reset();
    isInitialized_ = false;
}

void UiController::Initialize() {
    if (isInitialized_) return;
    uiCanvases_.emplace();
    isInitialized_ = true;
}

UiCanvas* UiController::GetUiCanvas(Engine::TypeId uiCanvasType) {
    if (!isInitialized_) throw std::logic_error("UiController is not initialised");
    if (const auto it = uiCanvases_->find(uiCanvasType); it != uiCanvases_->end()) {
        // A canvas destroyed by other code is made anew rather than answered as none for good.
        if (!it->second.IsGone()) return it->second.Get();
        // The emplace below leaves an existing entry alone, so without this erase the dead
        // reference would stay and each later request would build another instance.
        uiCanvases_->erase(it);
    }
    Engine::GameObject* templateObject = KeldResourcesHelper::LoadSceneObject(uiCanvasType);
    // Nothing is stored for the kind before this throw, so a later request looks the template up
    // again.
    if (!templateObject) {
        throw std::logic_error("UI object not found: " + Engine::TypeRegistry::ShortName(uiCanvasType) +
                               ". Create one through Keld/UI/UICanvases menu");
    }
    Engine::GameObject& instance = Engine::Instantiate(*templateObject);
    Engine::DontDestroyOnLoad(instance);
    UiCanvas* canvas = instance.GetComponent<UiCanvas>();
    uiCanvases_->emplace(uiCanvasType, Engine::Ref<UiCanvas>(canvas));
    return canvas;
}

}  // namespace Keld::UI
