// The scene's side of a death: the burst, the tomb and the shake, the hand-over to the HUD,
// the continue with a fresh column, and play again with a new HUD.

#include <gtest/gtest.h>

#include "engine/Stage.h"
#include "engine/data/Store.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/text/BitmapLabel.h"
#include "tests/game/DeathFixture.h"

namespace {

using death::kCrush;
using death::kShakeAndWait;

// The play field's height during the shake, t seconds after the crush.
float shakeAt(double t) {
    const std::pair<double, float> steps[] = {{0.03, -4}, {0.06, 4}, {0.06, -6}, {0.06, 6}, {0.03, 0}};
    float y = 0;
    for (const auto& [duration, to] : steps) {
        if (t < duration) return y + (to - y) * static_cast<float>(t / duration);
        t -= duration;
        y = to;
    }
    return y;
}

class Death : public DeathTest {
protected:
    engine::Node* tomb() { return h.findByPicture("GP_Tomb.png"); }
};

TEST_F(Death, BurstTombAndShakeThenTheHudTakesOverWithTheCoinsStored) {
    h.setStore("GameCoin", 7);
    play();
    setGameCoins(4);
    const double death = dieNow();

    // The spikes are crushed: the character dies. Times below count from that moment.
    const double crushed = death + kCrush;
    runUntilTime(crushed + kFrame);
    const auto die = h.sounds("Sound_Die.wav");
    ASSERT_EQ(die.size(), 1u);
    EXPECT_NEAR(die.front().time, crushed, kTolerance);
    EXPECT_EQ(game().characterSprite()->getNumberOfRunningActions(), 0u);  // no animation while dead

    ASSERT_EQ(game().particles().size(), 1u);
    const engine::ParticleSystem& burst = *game().particles().front();
    EXPECT_EQ(burst.pictureName(), "Particle_Die.plist");
    EXPECT_EQ(burst.getParent(), game().gameLayer());
    EXPECT_EQ(burst.getLocalZOrder(), 4);
    EXPECT_EQ(burst.getPosition(), (engine::Vec2{w() / 2, 316}));
    EXPECT_FLOAT_EQ(burst.getScale(), 0.7f);
    EXPECT_FALSE(burst.isBlendAdditive());
    EXPECT_TRUE(burst.isAutoRemoveOnFinish());

    // The shake: down 4, up 4, down 6, up 6, home, frame by frame.
    while (h.time() < crushed + 0.3) {
        const double t = h.time() - crushed;
        EXPECT_NEAR(game().gameLayer()->getPositionY(), shakeAt(t), 0.01f) << "at " << t;
        EXPECT_FLOAT_EQ(game().gameLayer()->getPositionX(), 0);
        h.frames(1);
    }

    // The tomb has popped up and landed on the character.
    ASSERT_NE(tomb(), nullptr);
    EXPECT_EQ(tomb()->getParent(), game().gameLayer());
    EXPECT_EQ(tomb()->getPosition(), (engine::Vec2{w() / 2, 320 + 36}));
    EXPECT_FLOAT_EQ(tomb()->getScale(), 4);
    EXPECT_EQ(tomb()->getOpacity(), 255);

    // The HUD's second step banks the coins of the game; 11 coins do not pay a continue.
    runUntilTime(crushed + kShakeAndWait - 2 * kFrame);
    EXPECT_EQ(h.store().getInt("GameCoin"), 7);
    EXPECT_FALSE(gameOverShown());
    runUntilTime(crushed + kShakeAndWait + kFrame);
    EXPECT_EQ(h.store().getInt("GameCoin"), 11);
    EXPECT_TRUE(gameOverShown());
    EXPECT_FALSE(continueShown());
}

// The crush reads without sound: the soldier lies flat and dizzy in front of the column and the
// tomb, and a stun he died in cannot stand him up again; a continue stands him up at full size.
TEST_F(Death, TheCrushedSoldierLiesFlatAndDizzyInFrontUntilAContinue) {
    h.setStore("GameCoin", 30);
    play(3);
    ASSERT_TRUE(runUntil([&] { return standing(); }));
    game().setCharacterAnimationAction(GamePlayScene::Stunned);
    const double death = dieNow();
    runUntilTime(death + kCrush + kFrame);

    const engine::Sprite& soldier = *game().characterSprite();
    EXPECT_EQ(soldier.pictureName(), "CharacterStern_3.png");
    EXPECT_GT(soldier.getScaleX(), 1);
    EXPECT_LT(soldier.getScaleY(), 0.5f);
    EXPECT_GT(soldier.getLocalZOrder(), game().blocks().front()->getLocalZOrder());
    ASSERT_NE(tomb(), nullptr);
    EXPECT_GT(soldier.getLocalZOrder(), tomb()->getLocalZOrder());
    ASSERT_EQ(soldier.getChildren().size(), 1u);
    const engine::Node& stars = *soldier.getChildren().front();
    EXPECT_EQ(stars.getName(), "CrushedStars");
    // The stars keep their own size on the squashed soldier.
    EXPECT_FLOAT_EQ(stars.getScaleX() * soldier.getScaleX(), 1);
    EXPECT_FLOAT_EQ(stars.getScaleY() * soldier.getScaleY(), 1);

    // Past the stun's 1.2 s he is still down.
    ASSERT_TRUE(runUntil([] { return GamePlayScene::_mAndroidState == 7; }, 5));
    EXPECT_EQ(soldier.pictureName(), "CharacterStern_3.png");
    EXPECT_EQ(soldier.getNumberOfRunningActions(), 0u);

    pay();
    runFor(0.3 + 2 * kFrame);
    EXPECT_TRUE(standing());
    EXPECT_FLOAT_EQ(soldier.getScaleX(), 1);
    EXPECT_FLOAT_EQ(soldier.getScaleY(), 1);
    EXPECT_EQ(soldier.getLocalZOrder(), 1);
    EXPECT_EQ(soldier.getChildByName("CrushedStars"), nullptr);
}

TEST_F(Death, ABulletInFlightAtTheDeathNeverHits) {
    play();
    ASSERT_TRUE(runUntil([&] { return standing(); }));
    game().stopActionByTag(GamePlayScene::kBlockAdvanceTag);
    game().blocks().front()->setCapsuleColorNumber(game().nowBulletNumber());
    fire();
    ASSERT_TRUE(runUntil([&] { return !game().bullets().empty(); }, 1));
    const std::string bullet = game().bullets().front()->pictureName();

    dieNow();
    const size_t column = game().blocks().size();
    runFor(2);
    EXPECT_EQ(game().score(), 0);
    EXPECT_EQ(game().blocks().size(), column);
    EXPECT_TRUE(h.findAllByPicture(bullet).empty());
}

TEST_F(Death, AContinueRestartsWithOneSpikedBlockAndKeepsScoreAndCoins) {
    h.setStore("GameCoin", 30);
    play();
    ASSERT_TRUE(breakBottomBlock());
    ASSERT_TRUE(breakBottomBlock());
    setGameCoins(6);
    const float interval = game().blockInterval();
    ASSERT_TRUE(dieAndWaitForTheGauge());
    ASSERT_NE(tomb(), nullptr);
    ASSERT_GE(game().blocks().size(), 7u);

    pay();
    const double paid = h.time();
    // Behind the black cover, 0.3 s later, the scene rebuilds the column.
    runUntilTime(paid + 0.3 - 2 * kFrame);
    EXPECT_GE(game().blocks().size(), 7u);
    runUntilTime(paid + 0.3 + kFrame);
    ASSERT_EQ(game().blocks().size(), 1u);
    const CustomBlockSprite& block = *game().blocks().front();
    EXPECT_EQ(block.getPosition(), (engine::Vec2{w() / 2, 1040}));
    EXPECT_NE(block.getChildByName("Gasi"), nullptr);
    EXPECT_EQ(block.getParent(), game().gameLayer());
    EXPECT_EQ(h.findAllByType("CustomBlockSprite").size(), 1u);
    EXPECT_EQ(tomb(), nullptr);
    EXPECT_TRUE(standing());
    EXPECT_FALSE(game().characterSprite()->isFlippedX());
    EXPECT_EQ(game().gameLayer()->getPosition(), (engine::Vec2{0, 0}));

    // Six coins do not pay 20: the balance does, and the game keeps its coins.
    EXPECT_EQ(game().score(), 2);
    EXPECT_EQ(game().gameCoin(), 6);
    EXPECT_EQ(game().startCoin(), 10);
    EXPECT_EQ(h.store().getInt("GameCoin"), 16);
    EXPECT_FLOAT_EQ(game().blockInterval(), interval);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kDead);
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackIgnored);

    // Cover lifts (0.9 s), countdown (1.8 s + 3 s): play again, from one block.
    runUntilTime(paid + 0.3 + 0.9 + 4.8 - 2 * kFrame);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kDead);
    runUntilTime(paid + 0.3 + 0.9 + 4.8 + kFrame);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPlaying);
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackPausesPlay);
    ASSERT_TRUE(runUntil([&] { return game().blocks().size() == 2; }, 3));
    EXPECT_EQ(game().score(), 2);
}

TEST_F(Death, TheSecondDeathOfAGameGoesStraightToTheGameOverView) {
    h.setStore("GameCoin", 100);
    play();
    ASSERT_TRUE(dieAndWaitForTheGauge());
    pay();
    ASSERT_TRUE(runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kPlaying; }, 8));

    dieNow();
    ASSERT_TRUE(runUntil([&] { return gameOverShown(); }, 3));
    EXPECT_FALSE(continueShown());
    runFor(1);
    EXPECT_NE(GamePlayScene::_mAndroidState, GamePlayScene::kBackSpeedsContinue);
    EXPECT_EQ(h.store().getInt("GameCoin"), 80);
}

TEST_F(Death, PlayAgainBuildsANewHudAndKeepsTheStoredCoins) {
    h.setStore("GameCoin", 12);
    play();
    ASSERT_TRUE(breakBottomBlock());
    setGameCoins(3);
    ASSERT_TRUE(dieAndWaitForTheButtons());
    EXPECT_EQ(h.store().getInt("GameCoin"), 15);
    const UILayer* oldHud = UILayer::_uiLy_Self;
    const size_t burning = game().particles().size();

    death::tapNode(h, UILayer::_gameoverRePlayBt);
    const double pressed = h.time();
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackIgnored);
    death::tapNode(h, UILayer::_gameoverRePlayBt);  // a second press during the fade
    h.back();                                       // and Back: neither does anything

    runUntilTime(pressed + 0.3 + kFrame);
    EXPECT_EQ(game().uiLayer(), UILayer::_uiLy_Self);
    EXPECT_NE(UILayer::_uiLy_Self, oldHud);
    EXPECT_EQ(h.findAllByType("UILayer").size(), 1u);
    EXPECT_EQ(game().uiLayer()->getParent(), &game());
    EXPECT_EQ(game().uiLayer()->getLocalZOrder(), 10);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPreparing);
    EXPECT_EQ(game().score(), 0);
    EXPECT_EQ(game().gameCoin(), 0);
    EXPECT_EQ(game().startCoin(), 15);
    EXPECT_EQ(UILayer::_coinText->getString(), "\\15");
    EXPECT_TRUE(game().blocks().empty());
    EXPECT_EQ(tomb(), nullptr);
    EXPECT_FLOAT_EQ(game().characterSprite()->getScaleY(), 1);  // on his feet again
    EXPECT_EQ(game().characterSprite()->getLocalZOrder(), 1);
    EXPECT_EQ(game().particles().size(), burning);  // the reaper takes them when they end

    // The first block is put in place at once; then the countdown of a new game.
    runUntilTime(pressed + 0.3 + 0.3 + kFrame);
    ASSERT_EQ(game().blocks().size(), 1u);
    EXPECT_EQ(game().blocks().front()->getPositionY(), 1040);
    ASSERT_TRUE(runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kPlaying; }, 7));
    EXPECT_EQ(game().blocks().size(), 1u);
    EXPECT_EQ(h.store().getInt("GameCoin"), 15);
    EXPECT_EQ(h.sounds("Sound_Button.wav").size(), 1u);
}

}  // namespace
