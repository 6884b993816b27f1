// Outside bytes as the preference file: loading never fails hard, and whatever loads writes back and
// loads again without being set aside as damaged.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/PreferenceFile.h"

namespace {

// Kept for the whole run (never destroyed), so the exit handler that removes it can still read it.
const std::filesystem::path& Directory() {
    static const std::filesystem::path* const dir = [] {
        Engine::Log::SetEchoToStandardError(false);
        // Memory-backed when the machine has it: every run writes and syncs the file.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto* d = new std::filesystem::path(base / ("tall-order-fuzz-prefs-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*d);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Directory(), ignored);
        });
        return d;
    }();
    return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = Directory();
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    const std::filesystem::path file = dir / "prefs.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Engine::PreferenceFile prefs(file);
    prefs.Load();
    prefs.Set("fuzz", 1);
    if (!prefs.Write()) std::abort();

    Engine::PreferenceFile again(file);
    again.Load();
    const Engine::PreferenceFile::Value* value = again.Find("fuzz");
    if (value == nullptr || *value != Engine::PreferenceFile::Value(1)) std::abort();
    return 0;
}
