#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

/// The store behind PlayerPrefs: typed values by key in one JSON file, read once and written whole.
///
/// Writing is atomic: the new content goes to a temporary file beside the real one, is flushed to disk,
/// and is renamed over it, so a crash at any moment leaves either the old or the new complete file.
/// A file that cannot be read (not JSON, wrong shape, wrong value types) is renamed to
/// "prefs.json.damaged-<n>" and the store starts empty.
class PreferenceFile {
public:
    using Value = std::variant<int, float, std::string>;

    explicit PreferenceFile(std::filesystem::path file);

    /// Reads the file; a missing file is an empty store. Logs and sets the damaged file aside on failure.
    void Load();
    /// Writes the file atomically. Returns false (and logs) when it could not be written.
    bool Write();

    const Value* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    void Erase(std::string_view key);
    void Clear();

    bool IsDirty() const { return dirty_; }
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace Engine
