#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

/// Outside text made fit for a log line: at most `maxCharacters` characters of `text`, every byte that is
/// not printable ASCII written as "\xNN" (a backslash as "\\"), and "..." when it was cut. Damaged files
/// and parse errors that quote them go through this, so a warning never carries raw or endless bytes.
std::string TextExcerpt(std::string_view text, std::size_t maxCharacters = 80);

}  // namespace Engine
