#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Keld::ThirdPartySupport {

/// The app's API key at the install-attribution service: 32 characters, each A-Z or 0-9.
///
/// The key is a secret of the build: this class never prints it, and no text it logs contains it.
/// A missing or malformed key leaves attribution off, with one warning that names the problem only.
class AttributionKey {
public:
    /// The key the game handed over with `SetBuildKey`, checked on first use; the warning for a missing
    /// or malformed key comes once per process.
    static const AttributionKey& FromBuild();
    /// Hands over the game's key, a setting of the game's build (the framework's own libraries hold
    /// none, so an installed Keld carries no game's key). Call it at the start of `main`, before a scene
    /// starts; a key handed over after the first `FromBuild` counts from the next process on. Main thread.
    static void SetBuildKey(std::string_view key);

    /// Checks `text`; logs one warning when it is missing or malformed. For tools and tests; the game
    /// uses `FromBuild`.
    static AttributionKey Check(std::string_view text);

    /// Whether attribution may run with this key.
    bool IsValid() const { return value_.has_value(); }
    /// The key; empty when not valid. Hand it to the attribution client only.
    std::string_view Value() const { return value_ ? std::string_view(*value_) : std::string_view(); }

    /// Whether `text` has the key's format.
    static bool HasKeyFormat(std::string_view text);

private:
    AttributionKey() = default;
    std::optional<std::string> value_;
};

}  // namespace Keld::ThirdPartySupport
