// The pause overlay. Its buttons are not built yet: the dimmed layer shows that the game is
// paused, and Back resumes it.

#include "game/hud/UILayer.h"

void UILayer::showPauseLayerAction(bool show) {
    if (!_pauseLy || !_playLy) return;
    _pauseLy->setVisible(show);
    _playLy->setVisible(!show);
}
