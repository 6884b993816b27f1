// Runs five headless frames of one empty scene and reports what the framework's start-up work did:
// the per-frame broadcast, and a template and an advert platform that registered themselves. Each of
// these comes from a static initialiser in Keld's archives that nothing in this program refers to.
// Prints one line of counts; exits 0 when all of them are there, 1 when any is missing.

#include <iostream>
#include <memory>

#include "framework/core/FrameloopEventBroadcaster.h"
#include "framework/core/SceneLoader.h"
#include "framework/ui/LoadingScreenTemplate.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: keld-consumer DATA-DIRECTORY\n";
        return 2;
    }
    int updates = 0;
    FrameloopEventBroadcaster::UpdateAction.Add([&updates] { ++updates; });

    Engine::RuntimeSettings settings;
    settings.buildList.Add("Main", [](Engine::Scene&) {});
    settings.dataDirectory = argv[1];
    Engine::Runtime runtime(std::move(settings), std::make_unique<Engine::HeadlessBackend>());
    runtime.Start();
    runtime.Run(5);

    const bool loadingScreen = Engine::Resources::LoadTemplate(Keld::UI::LoadingScreenTemplate::Path);
    const bool sceneLoader = Keld::SceneLoader::HasLoadedValidScene();
    std::cout << "updates " << updates << " loading-screen " << loadingScreen << " scene-loader "
              << sceneLoader << "\n";
    return updates > 0 && loadingScreen && sceneLoader ? 0 : 1;
}
