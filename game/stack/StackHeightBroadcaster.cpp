/*
 * Keeps the sum of the announced ingredients' heights, zeroed before a game and sent to listeners
 * as it grows.
 */
#include "game/stack/StackHeightBroadcaster.h"

#include "game/stack/IngredientPhysical.h"

void StackHeightBroadcaster::OnPreStartGameplay(bool fromRestart) {
    GameplayBehaviour::OnPreStartGameplay(fromRestart);
    currentStackHeight_ = 0.0f;
    stackHeightChangeEvent.Invoke(0.0f);
}

void StackHeightBroadcaster::OnStartGameplay() {
    GameplayBehaviour::OnStartGameplay();
    // Not broadcast again: listeners got their zero from OnPreStartGameplay.
    currentStackHeight_ = 0.0f;
}

void StackHeightBroadcaster::OnStackIncreased(IngredientPhysical& lastStacked) {
    currentStackHeight_ += lastStacked.CurrentVerticalSize();
    stackHeightChangeEvent.Invoke(currentStackHeight_);
}
