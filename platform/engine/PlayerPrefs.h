#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

/// Preference storage: 32-bit integers, floats and texts by key that survive restarts. A missing key, or
/// one stored with another type, reads as the default given (0 or empty by default); the second is
/// warned about once per key, with a copy of the file kept aside.
///
/// Stored in "prefs.json" in the data directory, written atomically (temporary file, flush, rename)
/// on `Save`, on quit, on pause and a few seconds after a change. Keys and texts come back byte for
/// byte, UTF-8 or not. A damaged file is kept aside with a warning, and play goes on with every entry
/// that could be read; see PreferenceFile for unreadable files, failed writes and shared directories.
/// Main thread only.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes now (if anything changed since the last write).
    static void Save();
    /// Declares that the integer under `key` only ever rises (a best score): when another instance of the
    /// program on the same data directory wrote it too, the higher value is kept, never the newer. For the
    /// running engine; declare it at start-up (a `StartupInitializer`).
    static void KeepMaximum(std::string_view key);
    /// The file the values are kept in; empty when they live in memory only. Valid while the engine runs.
    static const std::filesystem::path& FilePath();
};

}  // namespace Engine
