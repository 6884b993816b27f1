/*
 * Maps a banner position to its name as a string literal, valid for the life of the program.
 */
#include "platform/adnet/AdPosition.h"

namespace AdNetwork {

const char* ToString(AdPosition position) {
    // Without a default label, compilers can warn when a new position has no case here.
    switch (position) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
    }
    // Reached only by a number cast from outside the enumeration.
    return "Unknown";
}

}  // namespace AdNetwork
