// The game-over view. Not built yet: the Back-key states that lead here are never set, so
// both operations have nothing to act on.

#include "game/hud/UILayer.h"

void UILayer::gameOverActionEndAction() {}

void UILayer::gameOverViewExitAction() {}
