/*
 * Static accessors that read and write the current runtime's state, keeping nothing here. Quit and
 * SetPaused merely set a flag in that state, so nothing stops inside the call itself.
 */
#include "platform/engine/Application.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/detail/RuntimeState.h"

#ifndef TALL_ORDER_VERSION
#define TALL_ORDER_VERSION "0.0.0"
#endif

namespace Engine {

RuntimePlatform Application::Platform() {
    return Runtime::Current().State().platform;
}
bool Application::IsEditor() {
    return Runtime::Current().State().settings.editor;
}
void Application::Quit() {
    Runtime::Current().State().quitRequested = true;
}
bool Application::IsQuitting() {
    // Exists is tested first, so asking while there is no runtime answers false without reaching
    // Current.
    return Runtime::Exists() && Runtime::Current().State().quitRequested;
}
void Application::SetPaused(bool paused) {
    Runtime::Current().State().pauseHeld = paused;
}
bool Application::IsPaused() {
    return Runtime::Current().State().pauseHeld;
}
const std::filesystem::path& Application::PersistentDataPath() {
    return Runtime::Current().State().settings.dataDirectory;
}
const char* Application::Version() {
    return TALL_ORDER_VERSION;
}

}  // namespace Engine
