#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/reflection/TypeRegistry.h"

namespace Keld {

/// A data asset type: builds itself from the text of its JSON asset, or answers null when the text is
/// not a valid asset of its kind.
template <class T>
concept DataAsset = requires(std::string_view text) {
    { T::FromAssetText(text) } -> std::convertible_to<std::shared_ptr<T>>;
};

/// Loads the framework's own assets from the resources folder "Keld/", each under the short name of its
/// class (no namespace): `AdvertSettings` from "Keld/AdvertSettings". A missing asset gives none, with
/// no error. Needs a running engine; main thread.
class KeldResourcesHelper {
public:
    KeldResourcesHelper() = default;

    /// The project path of the framework's resources folder.
    static std::string KeldAbsoluteResourcesLocation() {
        return "Assets/Resources/" + KeldRelativeResourcesLocation();
    }
    /// The same folder relative to the engine's resources root.
    static std::string KeldRelativeResourcesLocation() { return "Keld/"; }

    /// The data asset of type T at "Keld/" + T's short name; null when missing or not valid.
    template <DataAsset T>
    static std::shared_ptr<T> LoadObject() {
        const std::optional<std::string> text = LoadObject(Engine::TypeOf<T>());
        if (!text) return nullptr;
        return T::FromAssetText(*text);
    }

    /// The text of the data asset at "Keld/" + the short name of `type`, of any asset type; none when
    /// missing.
    static std::optional<std::string> LoadObject(Engine::TypeId type);

    /// The object template at "Keld/" + the short name of `type`, or null. Instantiate it; the template
    /// itself is never woken. Valid until the engine shuts down.
    static Engine::GameObject* LoadSceneObject(Engine::TypeId type);

    /// "Keld/" + the short name of `type`.
    static std::string PathOf(Engine::TypeId type);
};

}  // namespace Keld
