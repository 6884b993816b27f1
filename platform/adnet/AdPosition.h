#pragma once

namespace AdNetwork {

/// Where a banner view is anchored. The numbers are the library's own.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

/// The position's name, e.g. "BottomLeft".
const char* ToString(AdPosition position);

}  // namespace AdNetwork
