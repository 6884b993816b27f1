#include "platform/sdl/WindowPlacement.h"

#include <algorithm>

namespace Engine {

WindowPlacement::Rect WindowPlacement::Fit(int width, int height, const Rect& usable, const Frame& frame) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int roomWidth = std::max(usable.width - frame.left - frame.right, 1);
    const int roomHeight = std::max(usable.height - frame.top - frame.bottom, 1);
    // In whole numbers: the side that runs out of room first sets the scale, the other follows it.
    Rect r;
    if (static_cast<long long>(width) * roomHeight <= static_cast<long long>(roomWidth) * height) {
        r.height = std::min(height, roomHeight);
        r.width = std::max(static_cast<int>(static_cast<long long>(width) * r.height / height), 1);
    } else {
        r.width = std::min(width, roomWidth);
        r.height = std::max(static_cast<int>(static_cast<long long>(height) * r.width / width), 1);
    }
    r.x = usable.x + frame.left + (roomWidth - r.width) / 2;
    r.y = usable.y + frame.top + (roomHeight - r.height) / 2;
    return r;
}

}  // namespace Engine
