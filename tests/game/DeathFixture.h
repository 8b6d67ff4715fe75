#pragma once

// Games that end: the column filled at once, the moments of the death's steps, and the moves
// on the continue offer, the game-over view and the pause overlay.

#include <string>

#include "engine/data/Plist.h"
#include "engine/scene/ProgressBar.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "game/hud/UILayer.h"
#include "tests/game/GameFixture.h"

namespace death {

// From the advance that kills to the crushed spikes, then to the HUD's second step.
inline constexpr double kCrush = 0.08 + 0.00882353;
inline constexpr double kShakeAndWait = 0.03 + 0.06 + 0.06 + 0.06 + 0.03 + 1.45;
// From the HUD's second step to the start of the continue gauge (the panel grows).
inline constexpr double kPanelGrows = 0.5 + 0.2 + 0.04 + 0.02;
// The game-over view: its first step after the title, its count-out, its buttons.
inline constexpr double kViewStepA = 0.52 + 0.4 + 0.6;
inline constexpr double kCountOut = 0.8 + 1.26 + 2.18 + 0.4;

// A stored key as the store file holds it: what survives if the program is closed now.
inline engine::Value onDisk(const GameHarness& h, const std::string& key) {
    const engine::Value root = engine::readPlistFile(h.dataDir() / "store.plist");
    if (root.type() != engine::Value::Type::Map) return {};
    const auto& values = root.asValueMap();
    const auto it = values.find(key);
    return it == values.end() ? engine::Value{} : it->second;
}

inline void tapNode(GameHarness& h, const engine::Node* node) {
    const engine::Vec2 at = GameHarness::worldCenter(node);
    h.tap(at.x, at.y);
}

}  // namespace death

class DeathTest : public GameTest {
protected:
    // Fills the column at once, so the next advance kills. Returns the moment of the death.
    double dieNow() {
        // Each advance arms the next one; only the one made here may run.
        while (GamePlayScene::_mGameState != GamePlayScene::kDead) {
            game().stopAllActionsByTag(GamePlayScene::kBlockAdvanceTag);
            game().blocksChangeAction_CallFunc_0();
        }
        return h.time();
    }

    // The coins collected in this game so far (the scene takes the value as its own).
    void setGameCoins(int coins) { game().continueCoinChange_Delegate(false, coins); }

    // Dies and waits until the continue gauge runs; false if it never does.
    bool dieAndWaitForTheGauge() {
        dieNow();
        return runUntil([] { return GamePlayScene::_mAndroidState == GamePlayScene::kBackSpeedsContinue; },
                        5);
    }

    bool gameOverShown() { return UILayer::_gameoverLy && GameHarness::isShown(UILayer::_gameoverLy); }
    bool continueShown() { return UILayer::_continueLy && GameHarness::isShown(UILayer::_continueLy); }

    void pay() { death::tapNode(h, UILayer::_continueCoinBt_C); }

    // Dies without a continue and waits until the game-over buttons are usable.
    bool dieAndWaitForTheButtons() {
        dieNow();
        return runUntil([] { return UILayer::_gameoverHomeBt && UILayer::_gameoverHomeBt->isEnabled(); }, 12);
    }
};
