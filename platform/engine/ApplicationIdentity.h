#pragma once

#include <string>

namespace Engine {

/// Who the program is, as the game names it (see `Application::SetIdentity`). Every field may be left
/// empty: the engine then uses neutral defaults, never another game's.
struct ApplicationIdentity {
    /// The name the system knows the program by, one path component (no '/', not "." or ".."), best
    /// lower case without spaces: the preference folder `$XDG_DATA_HOME/<name>` (or
    /// `~/.local/share/<name>`), the installed resources folder `share/<name>` beside `bin/`, and the
    /// prefix of the error line `Host::ReportError` writes. Empty: the executable's file name.
    std::string name;
    /// The name players read: the window's title. Empty: `name`.
    std::string displayName;
    /// The program's version, as `Application::Version()` answers it. Empty: "0.0.0".
    std::string version;
};

}  // namespace Engine
