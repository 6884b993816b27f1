/*
 * Finds the resources folder, reads JSON text below it and builds object templates on demand.
 * Registrations live for the whole process and need no engine, while the chosen folder and the
 * built templates are kept in the current runtime's state, so a new runtime looks for the folder
 * and builds again. Both loaders check the path before using it.
 */
#include "platform/engine/Resources.h"

#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/detail/Lifecycle.h"
#include "platform/engine/detail/RuntimeState.h"

namespace Engine {

namespace {

// Created on first use, so a static initialiser in another source file can register before this
// file's own statics are set up.
std::map<std::string, std::function<void(GameObject&)>, std::less<>>& Templates() {
    static std::map<std::string, std::function<void(GameObject&)>, std::less<>> templates;
    return templates;
}

std::filesystem::path ExecutableDirectory() {
    char buf[4096];
    // readlink writes no terminating zero, so the string is made from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::filesystem::path(std::string(buf, static_cast<std::size_t>(n))).parent_path();
}

std::filesystem::path FindResourceDirectory() {
    const RuntimeSettings& settings = Runtime::Current().Settings();
    if (!settings.resourceDirectory.empty()) return settings.resourceDirectory;
    const std::filesystem::path exe = ExecutableDirectory();
    // Beside the executable, the build's copy one level up, then an installed program's share/<name>.
    for (const auto& candidate : {exe / "resources", exe.parent_path() / "resources",
                                  exe.parent_path() / "share" / Application::Name()}) {
        // With an error code, a folder that cannot be examined counts as absent instead of
        // throwing.
        std::error_code ec;
        if (!exe.empty() && std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return "resources";
}

bool Refuse(std::string_view path) {
    if (Resources::IsSafePath(path)) return false;
    Log::Warning("Resource path refused (it must be relative and must not contain \"..\"): " +
                 std::string(path));
    return true;
}

}  // namespace

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The bound includes the size itself so that a trailing slash is seen: "a/" yields "a", then
    // an empty part, and is refused.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

const std::filesystem::path& Resources::Directory() {
    auto& s = Detail::CurrentState();
    if (s.resourceDirectory.empty()) {
        s.resourceDirectory = FindResourceDirectory();
        Log::Info("resources from " + s.resourceDirectory.string());
    }
    return s.resourceDirectory;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (Refuse(path)) return std::nullopt;
    std::filesystem::path file = Directory() / std::string(path);
    // Appended, not substituted for an extension: "a.b" reads "a.b.json".
    file += ".json";
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void Resources::RegisterTemplate(std::string path, std::function<void(GameObject&)> build) {
    if (!build) {
        Templates().erase(path);
        return;
    }
    Templates()[std::move(path)] = std::move(build);
}

GameObject* Resources::LoadTemplate(std::string_view path) {
    if (Refuse(path)) return nullptr;
    auto& s = Detail::CurrentState();
    // A template is built once per runtime; registering its path again later does not change the
    // object already built.
    for (auto& [p, object] : s.loadedTemplates) {
        if (p == path) return object;
    }
    auto it = Templates().find(path);
    if (it == Templates().end()) return nullptr;
    const std::size_t slash = path.rfind('/');
    // The root is named after the last part of the path: "Keld/Advert" gives "Advert".
    std::unique_ptr<GameObject> root = Detail::Lifecycle::NewObject(
        std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    // Taken before the move, because the templates scene owns the object from the next line on.
    GameObject& ref = *root;
    s.templates->AddRoot(std::move(root));
    // Built outside any running scene, so nothing wakes.
    Detail::SceneData* saved = s.building;
    // Saved and put back, so a build function that loads another template continues in the right
    // scene afterwards.
    s.building = s.templates;
    Detail::Lifecycle::Guard([&] { it->second(ref); });
    s.building = saved;
    s.loadedTemplates.emplace_back(std::string(path), &ref);
    return &ref;
}

}  // namespace Engine
