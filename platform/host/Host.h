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

/// Whether the program runs in a web page, where the browser drives its frames and `Run` returns at once.
bool RunsInPage();

/// Tells the page around the program of something it may show beside the game (`event`, with a text
/// `value`): in a page, calls the page's `Module.onGameEvent(event, value)` if it has one; elsewhere
/// nothing.
void NotifyPage(const std::string& event, const std::string& value);

/// The replay code that the page's address carries in its fragment (`#replay=CODE`, which never reaches
/// a server); empty elsewhere and when there is none.
std::string ReplayFromAddress();
/// The link that opens this page playing the replay `code`, as the page makes it (its own address with
/// `#replay=CODE`, from the page's `Module.replayLink(code)`); empty elsewhere, where there is no page to
/// link to.
std::string ReplayLink(const std::string& code);

/// What the page's "Skip" control does (a replay running to its end at once); in a page, the control
/// calls `Module._TallOrderSkip()`. Nothing elsewhere.
void SetSkipAction(std::function<void()> action);
/// What became of a text offered with `ShareText`.
enum class ShareOutcome {
    /// Nothing here takes it: the caller puts it on the clipboard itself.
    NotTaken,
    /// The system's share sheet opened with it.
    SheetOpened,
    /// It went to the system clipboard.
    Copied,
};

/// Offers a short text for a chat: in a page, the browser's share sheet where it has one, else the
/// clipboard; elsewhere nothing (the window's clipboard is the engine's).
ShareOutcome ShareText(const std::string& text);

/// Hands the player a picture the program has written to `file` (PNG), to keep as `fileName`. On the
/// desktop it moves into the pictures folder (the XDG pictures directory, else ~/Pictures, else
/// `fallbackFolder`), taking a numbered name beside an earlier one; answers where it went, or empty when
/// it could not be moved. In a page the browser's share sheet offers it where the browser can share
/// files, else it downloads; answers empty.
std::string SavePicture(const std::filesystem::path& file, const std::string& fileName,
                        const std::filesystem::path& fallbackFolder);

/// Starts `runtime` (then calls `started`) and runs it frame by frame until it quits, or until
/// `maxFrames` frames have run (which counts as a quit); then calls `finished` for the exit status,
/// destroys the runtime and ends the program with that status. On the desktop this returns the
/// status. In a page the browser calls each frame: this returns 0 at once, preference storage is read
/// from the browser before the start, and every preference file written is stored back in the browser
/// after the frame that wrote it.
int Run(std::unique_ptr<Runtime> runtime, std::optional<long> maxFrames, std::function<void()> started,
        std::function<int(Runtime&)> finished);

}  // namespace Engine::Host
