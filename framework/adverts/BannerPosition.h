#pragma once

#include <cstdint>
#include <string>

namespace Keld::Adverts {

/// Where the banner is anchored on the screen.
enum class BannerPosition : std::int32_t {
    Bottom = 0,
    Top = 1,
    BottomLeft = 2,
    BottomRight = 3,
    TopLeft = 4,
    TopRight = 5,
    Center = 6,
};

/// The position's name ("BottomLeft"); a value outside the seven prints as its number.
std::string ToString(BannerPosition position);

}  // namespace Keld::Adverts
