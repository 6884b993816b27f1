/*
 * Keeps the setting in a file-local flag that starts false.
 */
#include "game/scene/MotionPreference.h"

namespace {
bool reduced = false;
}  // namespace

bool MotionPreference::Reduced() {
    return reduced;
}

void MotionPreference::SetReduced(bool value) {
    reduced = value;
}
