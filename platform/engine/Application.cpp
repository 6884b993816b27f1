#include "platform/engine/Application.h"

#include <unistd.h>

#include <stdexcept>

#include "platform/engine/ProcessStateReset.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/detail/RuntimeState.h"

namespace Engine {

namespace {

/// What a program that names nothing is called: its executable's file name, as a desktop names a
/// window's class; where that cannot be read (in a browser), a neutral word.
std::string ExecutableName() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        const std::string name =
            std::filesystem::path(std::string(buf, static_cast<std::size_t>(n))).filename();
        if (!name.empty()) return name;
    }
    return "keld-game";
}

ApplicationIdentity Completed(ApplicationIdentity identity) {
    if (identity.name.empty()) identity.name = ExecutableName();
    if (identity.displayName.empty()) identity.displayName = identity.name;
    if (identity.version.empty()) identity.version = "0.0.0";
    return identity;
}

ApplicationIdentity& Identity() {
    static ApplicationIdentity identity = Completed({});
    return identity;
}

// Test-only: a test that names its program leaves the next one unnamed, as a new process is.
const ProcessStateReset resetForTests{[] { Identity() = Completed({}); }};

}  // namespace

void Application::SetIdentity(ApplicationIdentity identity) {
    const std::string& name = identity.name;
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos || name == "." ||
        name == "..")
        throw std::invalid_argument("the application's name must be one path component: " + name);
    Identity() = Completed(std::move(identity));
}
const std::string& Application::Name() {
    return Identity().name;
}
const std::string& Application::DisplayName() {
    return Identity().displayName;
}

RuntimePlatform Application::Platform() {
    return Detail::CurrentState().platform;
}
bool Application::IsEditor() {
    return Detail::CurrentState().settings.editor;
}
void Application::Quit() {
    Detail::CurrentState().quitRequested = true;
}
bool Application::IsQuitting() {
    return Runtime::Exists() && Detail::CurrentState().quitRequested;
}
void Application::SetPaused(bool paused) {
    Detail::CurrentState().pauseHeld = paused;
}
bool Application::IsPaused() {
    return Detail::CurrentState().pauseHeld;
}
const std::filesystem::path& Application::PersistentDataPath() {
    return Detail::CurrentState().settings.dataDirectory;
}
const std::string& Application::Version() {
    return Identity().version;
}

}  // namespace Engine
