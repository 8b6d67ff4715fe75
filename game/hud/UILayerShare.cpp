// The share picture of the game-over view. Not made yet: the request is logged and the
// game-over buttons, which the share button turned off, come back at once.

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "game/hud/UILayer.h"

void UILayer::setImageCapture() {
    engine::logInfo("sharing the result picture is not available yet");
    for (engine::Button* button : gameOverButtons()) button->setEnabled(true);
}
