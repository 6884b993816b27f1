#pragma once

#include <cstdint>

namespace Keld::Save {

/// Outcome of comparing imported save data with the game's state.
enum class ImportSaveDataComparisonResult : std::int32_t {
    NoActionRequired = 0,
    GameStateHasChanged = 1,
};

}  // namespace Keld::Save
