// The first-game tutorial. Its screens are not built yet: the first game goes straight on to
// the start sequence, and "TUTORIAL" stays false so the tutorial is still due once it exists.

#include "game/hud/UILayer.h"

void UILayer::setTutorialBlockAndNextAction(CustomBlockSprite* block) {
    _tutorialBlock = block;
    if (UILayerDelegate* d = delegate()) d->tutorialEndCharacterAnimationAction_Delegate();
    onGamePlayStartAction();
}

void UILayer::tutorialAction(bool next) {
    (void)next;
}
