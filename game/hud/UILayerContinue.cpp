// Death and the continue offer. The offer itself is not built yet: a death keeps the HUD
// inert and banks the game's coins, and the offer never opens.

#include "engine/Stage.h"
#include "engine/data/Store.h"
#include "engine/ui/Button.h"
#include "game/data/StoredKeys.h"
#include "game/hud/UILayer.h"

void UILayer::onGameOverStartActionA() {
    // Nothing on the HUD may start anything in a dead game.
    if (_pauseBt) _pauseBt->setEnabled(false);
    if (_specialButton) _specialButton->setEnabled(false);
}

void UILayer::onGameOverStartActionB(int balance, int earned, int combo) {
    (void)combo;
    _isCombo = false;
    _existingCoinN = balance;
    _profitCoinN = earned;
    // The coins are the player's from the moment of death.
    engine::Store& store = engine::Stage::current().store();
    store.setInt(StoredKeys::kGameCoin, balance + earned);
    store.flush();
}

void UILayer::setContinueSpeedAction(bool fast) {
    (void)fast;
}

void UILayer::setContinueGameAction() {}
