#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/QueryOption.h"

namespace Engine {
class Runtime;
}

/// What differs between a program on the desktop and one in a web page: where its options come from,
/// where its files are, who drives its frame loop and how it ends. One implementation each, in
/// `platform/desktop` and `platform/web`; a build links exactly one of them.
namespace Engine::Host {

/// The program's options as command-line words. The command line on the desktop and under node; in a
/// page, its query string read with the program's `queryOptions`: `?seed=7&autoplay&games=3` gives
/// `--seed 7 --autoplay --games 3`. Names in the query that are no option are left out, with one
/// warning for them all; an option that has no meaning in a page, or a malformed value, fills `error`
/// (one line) instead.
std::vector<std::string> Arguments(int argc, char** argv, const std::vector<QueryOption>& queryOptions,
                                   std::string& error);

/// Whether the player asked the system for less motion (a browser's reduced-motion setting); false where
/// there is no such setting to read.
bool PrefersReducedMotion();

/// The resources folder to use; empty: the engine's own search beside the executable.
std::filesystem::path ResourceDirectory();

/// Whether the bot's games, played without a data folder of their own, keep no preferences. On the
/// desktop they would land in the player's own folder (a run with no display plays in the player's
/// stead); a page's storage belongs to the page, and its bot runs are how the page's saving is shown.
bool BotGamesKeepNoPreferences();

/// Shows a one-line error to whoever started the program, after the program's name
/// (`Application::Name()`): standard error, and in a page on the page.
void ReportError(const std::string& message);

/// Starts `runtime` (then calls `started`) and runs it frame by frame until it quits, or until
/// `maxFrames` frames have run (which counts as a quit); then calls `finished` for the exit status,
/// destroys the runtime and ends the program with that status. On the desktop this returns the
/// status. In a page the browser calls each frame: this returns 0 at once, preference storage is read
/// from the browser before the start, and every preference file written is stored back in the browser
/// after the frame that wrote it.
int Run(std::unique_ptr<Runtime> runtime, std::optional<long> maxFrames, std::function<void()> started,
        std::function<int(Runtime&)> finished);

}  // namespace Engine::Host
