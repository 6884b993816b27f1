#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class GameObject;

/// Assets by path, relative to the resources folder: JSON data assets on disk ("Keld/AdvertSettings"
/// reads resources/Keld/AdvertSettings.json) and object templates that code registers under a path.
/// Paths use '/', have no extension, and may not be absolute or contain "..": such a path is refused
/// with a warning and loads nothing.
class Resources {
public:
    /// The text of the data asset at `path` (".json" is added), or nothing when it is missing or refused.
    static std::optional<std::string> LoadText(std::string_view path);

    /// Registers a template: `build` fills in the template's root object the first time it is loaded.
    /// Call it before the engine starts (for example from a start-up initialiser or at static set-up).
    /// An empty `build` removes the registration.
    static void RegisterTemplate(std::string path, std::function<void(GameObject&)> build);
    /// The template at `path`, or null when none is registered (or the path is refused). Templates are
    /// never woken or updated; `Instantiate` them. Valid until the engine shuts down.
    static GameObject* LoadTemplate(std::string_view path);

    /// Whether `path` is acceptable (relative, no "..", no empty or "." parts).
    static bool IsSafePath(std::string_view path);
    static const std::filesystem::path& Directory();
};

}  // namespace Engine
