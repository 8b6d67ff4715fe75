// After the column has crushed the character: the scene's side of the death. The burst,
// the tomb and the shake of the play field come with the continue offer and the game-over
// view; the timing of the hand-over to the HUD is already the final one.

#include "engine/action/Actions.h"
#include "game/data/GameAudio.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/hud/UILayer.h"

namespace {

constexpr float kShakeTime = 0.03f + 0.06f + 0.06f + 0.06f + 0.03f;
constexpr float kAfterShake = 1.45f;

}  // namespace

void GamePlayScene::gameOverActionA_CallFuncc_0() {
    GameAudio::playEffect("Sound_Die.wav");
    _gameLayer->stopAllActions();
    _gameLayer->setPosition(0, 0);
    _characterSprite->stopAllActions();
    _gameLayer->runAction(
        engine::Sequence::create({engine::DelayTime::create(kShakeTime + kAfterShake),
                                  engine::CallFunc::create([this] { gameOverActionB_CallFuncc_0(); })}));
}

void GamePlayScene::gameOverActionB_CallFuncc_0() {
    UILayer::onGameOverStartActionB(_startCoin, _gameCoin, _bestCombo);
}
