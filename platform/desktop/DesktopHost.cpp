/*
 * Implements the host functions for a desktop process: arguments come from the command line,
 * errors go to standard error, and the calls that concern a web page do nothing or return empty
 * values. `SavePicture` chooses a folder, with `XdgPicturesDirectory` reading the user's own
 * setting, then finds a name and moves the file there. `Run` takes the runtime from start to
 * destruction and hands back the status that `finished` computes.
 */
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/Runtime.h"
#include "platform/host/Host.h"

namespace Engine::Host {

std::vector<std::string> Arguments(int argc, char** argv, const std::vector<QueryOption>&,
                                   std::string& error) {
    error.clear();
    // Skips the program's own name; nothing is rejected here, so `error` is left empty.
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool PrefersReducedMotion() {
    return false;
}

std::filesystem::path ResourceDirectory() {
    return {};
}

bool BotGamesKeepNoPreferences() {
    return true;
}

void ReportError(const std::string& message) {
    std::cerr << Application::Name() << ": " << message << "\n";
}

bool RunsInPage() {
    return false;
}

void NotifyPage(const std::string&, const std::string&) {}

std::string ReplayFromAddress() {
    return {};
}

std::string ReplayLink(const std::string&) {
    return {};
}

void SetSkipAction(std::function<void()>) {}
namespace {

/// The folder of the user's pictures as the XDG user directories name it, if they do and it exists.
std::filesystem::path XdgPicturesDirectory(const std::filesystem::path& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path dirs =
        (config && *config ? std::filesystem::path(config) : home / ".config") / "user-dirs.dirs";
    std::ifstream in(dirs);
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The size check keeps the opening quote from also counting as the closing one when the
        // line ends right after it.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        // With home `/home/u`, the line `XDG_PICTURES_DIR="$HOME/Pics"` gives `$HOME/Pics`, and
        // then `/home/u/Pics`.
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = home.string() + value.substr(5);
        // Only an absolute folder: the file may say anything, and a relative one would land beside the
        // program.
        const std::filesystem::path folder(value);
        std::error_code e;
        if (folder.is_absolute() && std::filesystem::is_directory(folder, e)) return folder;
    }
    return {};
}

}  // namespace

ShareOutcome ShareText(const std::string&) {
    return ShareOutcome::NotTaken;
}

std::string SavePicture(const std::filesystem::path& file, const std::string& fileName,
                        const std::filesystem::path& fallbackFolder) {
    const char* homeText = std::getenv("HOME");
    const std::filesystem::path home = homeText && *homeText ? homeText : "";
    std::error_code e;
    // Folders are tried in order: the XDG setting, an existing `Pictures` under home, then the
    // caller's fallback. Without HOME only the fallback is left.
    std::filesystem::path folder = home.empty() ? std::filesystem::path() : XdgPicturesDirectory(home);
    if (folder.empty() && !home.empty() && std::filesystem::is_directory(home / "Pictures", e))
        folder = home / "Pictures";
    if (folder.empty()) folder = fallbackFolder;
    const std::filesystem::path name(fileName);
    std::filesystem::path target = folder / name;
    // Numbering starts at 2 and goes before the extension: if `shot.png` is taken, `shot-2.png` is
    // tried, then `shot-3.png`.
    for (int n = 2; std::filesystem::exists(target, e) && n < 1000; ++n)
        target = folder / (name.stem().string() + "-" + std::to_string(n) + name.extension().string());
    std::filesystem::rename(file, target, e);
    if (e) {
        // Another file system: copy, then drop the first.
        std::filesystem::copy_file(file, target, e);
        // The empty string tells the caller that both ways failed; the source is removed only
        // after a successful copy.
        if (e) return {};
        std::filesystem::remove(file, e);
    }
    return target.string();
}

int Run(std::unique_ptr<Runtime> runtime, std::optional<long> maxFrames, std::function<void()> started,
        std::function<int(Runtime&)> finished) {
    runtime->Start();
    started();
    runtime->Run(maxFrames);
    const int status = finished(*runtime);
    // `finished` has already read what it needs from the runtime, which is destroyed here, before
    // the caller gets the status.
    runtime.reset();
    return status;
}

}  // namespace Engine::Host
