/*
 * Maps each banner anchor to its enumerator's name. The switch has no default, so a compiler that
 * warns about unhandled enumerators can point out a newly added position.
 */
#include "framework/adverts/BannerPosition.h"

namespace Keld::Adverts {

std::string ToString(BannerPosition position) {
    switch (position) {
        case BannerPosition::Bottom:
            return "Bottom";
        case BannerPosition::Top:
            return "Top";
        case BannerPosition::BottomLeft:
            return "BottomLeft";
        case BannerPosition::BottomRight:
            return "BottomRight";
        case BannerPosition::TopLeft:
            return "TopLeft";
        case BannerPosition::TopRight:
            return "TopRight";
        case BannerPosition::Center:
            return "Center";
    }
    // Reached only by a value cast from outside the enumerators, so 9 gives "9".
    return std::to_string(static_cast<std::int32_t>(position));
}

}  // namespace Keld::Adverts
