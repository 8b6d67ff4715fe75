// The share picture of the game-over view; that view is not built yet, so nothing asks for it.

#include "game/hud/UILayer.h"

void UILayer::setImageCapture() {}
