// Firing and hits: the shot, its flight, the per-frame hit test of the oldest bullet
// against the bottom block, and the miss with its stun.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/data/Plist.h"
#include "game/hud/UILayer.h"
#include "tests/game/GameFixture.h"

namespace {

class Firing : public GameTest {
protected:
    // Fires and returns the new bullet once it exists.
    engine::Sprite* shoot() {
        EXPECT_TRUE(runUntil([&] { return standing(); }));
        const size_t before = game().bullets().size();
        fire();
        if (!runUntil([&] { return game().bullets().size() > before; }, 2)) return nullptr;
        return game().bullets().back().get();
    }

    // Holds a bullet where a test wants it: no flight, upright.
    static void park(engine::Sprite* bullet, engine::Vec2 at) {
        bullet->stopAllActions();
        bullet->setRotation(0);
        bullet->setVisible(true);
        bullet->setPosition(at);
    }

    // The bottom of the bottom block's hit rectangle.
    float hitBottom() { return game().blocks().front()->getBoundingBox().minY() + 12; }
};

TEST_F(Firing, ABulletLeavesAfterTheBulletDelayAndFliesUpTheShaft) {
    play();
    const float delay = characterFloat("Attack_AnimationTime") /
                        static_cast<float>(characterInt("Attack_ImageCount")) *
                        static_cast<float>(characterInt("BulletFrameNumber"));
    EXPECT_FLOAT_EQ(game().bulletDelay(), delay);
    const int colour = game().nowBulletNumber();
    ASSERT_TRUE(standing());
    fire();
    const double touched = h.time() - kFrame;  // the touch was delivered at the start of that frame
    ASSERT_TRUE(runUntil([&] { return !game().bullets().empty(); }, 2));
    EXPECT_NEAR(h.time() - touched, delay, kTolerance);

    engine::Sprite& bullet = *game().bullets().front();
    EXPECT_EQ(bullet.getTag(), colour);
    const std::string file = GameData::field(characterData(), "BulletFileName").asString();
    EXPECT_EQ(bullet.pictureName(), engine::format("GP_GunBullet_%s_%d.png", file.c_str(), colour));
    EXPECT_EQ(bullet.getLocalZOrder(), 3);
    const engine::Vec2 point =
        engine::pointFromString(GameData::field(characterData(), "BulletPoint").asString());
    const float cw = game().characterSprite()->getContentSize().width;
    const engine::Vec2 start{w() / 2 - cw / 2 + point.x, point.y + 320 + 28};
    EXPECT_NEAR(bullet.getPositionX(), start.x, 1.0f);  // at most one frame of flight
    const auto shots = h.sounds("Sound_Shoot.wav");
    ASSERT_EQ(shots.size(), 1u);

    // It flies towards y 1180 at an x inside the shaft that is a whole number of units,
    // at most 24, from its start; its picture points along the flight.
    const double created = h.time() - kFrame;
    game().blocks().front()->setPositionY(5000);  // out of the way
    const float slope = std::tan(bullet.getRotation() * std::numbers::pi_v<float> / 180);
    const float targetX = start.x + (1180 - start.y) * slope;
    EXPECT_GT(targetX, w() / 2 - 88);
    EXPECT_LT(targetX, w() / 2 + 88);
    const float offset = targetX - start.x;
    EXPECT_LE(std::abs(offset), 24.01f);
    EXPECT_NEAR(offset, std::round(offset), 0.01f);
    runFor(0.35);
    const float progress = static_cast<float>((h.time() - created) / 0.7);
    EXPECT_NEAR(bullet.getPositionY(), start.y + (1180 - start.y) * progress, 25.0f);
    EXPECT_NEAR(bullet.getPositionX(), start.x + (bullet.getPositionY() - start.y) * slope, 0.5f);

    // A bullet that meets nothing vanishes at the top 0.7 s after it left.
    const engine::Sprite* flying = &bullet;
    ASSERT_TRUE(runUntil([&] { return game().bullets().empty(); }, 1));
    EXPECT_NEAR(h.time() - created, 0.7, kTolerance);
    EXPECT_TRUE(h.findAll([&](engine::Node* n) { return n == flying; }).empty());
}

TEST_F(Firing, TwoThumbsInOneFrameReloadOnceAndFireOnce) {
    play();
    ASSERT_TRUE(runUntil([&] { return standing(); }));
    const int loaded = game().nowBulletNumber();
    // The left thumb and the right thumb land in the same frame, as two fingers.
    h.stage().touchBegan({w() * 0.25f, 600}, 1);
    h.stage().touchBegan({w() * 0.75f, 600}, 2);
    runFor(kFrame);
    h.stage().touchEnded({w() * 0.25f, 600}, 1);
    h.stage().touchEnded({w() * 0.75f, 600}, 2);
    ASSERT_TRUE(runUntil([&] { return !game().bullets().empty(); }, 2));
    EXPECT_EQ(h.sounds("Sound_CapsuleChange.wav").size(), 1u);
    EXPECT_EQ(h.sounds("Sound_Shoot.wav").size(), 1u);
    EXPECT_NE(game().nowBulletNumber(), loaded);
    // The shot leaves with the colour loaded by then.
    EXPECT_EQ(game().bullets().front()->getTag(), game().nowBulletNumber());
}

TEST_F(Firing, AFingerSlidingFromFireToReloadFiresOnceAndNeverReloads) {
    play();
    ASSERT_TRUE(runUntil([&] { return standing(); }));
    h.stage().touchBegan({w() * 0.75f, 600}, 1);
    runFor(kFrame);
    for (float x : {0.6f, 0.45f, 0.2f}) {
        h.stage().touchMoved({w() * x, 600}, 1);
        runFor(kFrame);
    }
    h.stage().touchEnded({w() * 0.2f, 600}, 1);
    runFor(1);
    EXPECT_EQ(h.sounds("Sound_Shoot.wav").size(), 1u);
    EXPECT_TRUE(h.sounds("Sound_CapsuleChange.wav").empty());
}

TEST_F(Firing, TheColourIsReadWhenTheBulletIsMadeNotAtTheTouch) {
    play();
    // The HUD's latest report is what the shot loads, whenever the touch came.
    for (const int colour : {2, 0, 3}) {
        game().nowGunBulletNumberChangeAction_Delegate(colour);
        game().attackBulletAction_CallFunc_0();
        EXPECT_EQ(game().bullets().back()->getTag(), colour);
        EXPECT_NE(game().bullets().back()->pictureName().find(engine::format("_%d.png", colour)),
                  std::string::npos);
    }
}

TEST_F(Firing, TheShotLeavesOnlyIfPlayIsStillOnWhenItsDelayEnds) {
    play();
    for (const int state : {GamePlayScene::kPreparing, GamePlayScene::kDead, GamePlayScene::kPaused}) {
        GamePlayScene::_mGameState = state;
        game().attackBulletAction_CallFunc_0();
        EXPECT_TRUE(game().bullets().empty()) << state;
    }
    EXPECT_TRUE(h.sounds("Sound_Shoot.wav").empty());
    GamePlayScene::_mGameState = GamePlayScene::kPlaying;
    game().attackBulletAction_CallFunc_0();
    EXPECT_EQ(game().bullets().size(), 1u);
    EXPECT_EQ(h.sounds("Sound_Shoot.wav").size(), 1u);
}

TEST_F(Firing, OnlyTheOldestBulletAgainstTheBottomBlockOnePairAFrame) {
    play();
    ASSERT_TRUE(runUntil([&] { return game().blocks().size() == 2; }, 3));
    runFor(0.3);
    game().stopActionByTag(GamePlayScene::kBlockAdvanceTag);
    const int colour = game().nowBulletNumber();
    for (const auto& block : game().blocks()) block->setCapsuleColorNumber(colour);

    engine::Sprite* older = shoot();
    ASSERT_NE(older, nullptr);
    park(older, {w() / 2, 400});
    engine::Sprite* younger = shoot();
    ASSERT_NE(younger, nullptr);
    // The younger bullet sits in the bottom block, the older one still below it: nothing
    // is tested but the older one.
    park(younger, {w() / 2, hitBottom() + 30});
    h.frames(3);
    EXPECT_EQ(game().score(), 0);
    ASSERT_EQ(game().blocks().size(), 2u);

    // Both inside a block: one break this frame, the next bottom block the frame after.
    park(older, {w() / 2, hitBottom() + 30});
    park(younger, {w() / 2, game().blocks()[1]->getPositionY() + 40});
    h.frames(1);
    EXPECT_EQ(game().score(), 1);
    EXPECT_EQ(game().blocks().size(), 1u);
    ASSERT_EQ(game().bullets().size(), 1u);
    EXPECT_EQ(game().bullets().front().get(), younger);
    h.frames(1);
    EXPECT_EQ(game().score(), 2);
    EXPECT_TRUE(game().blocks().empty());
    EXPECT_TRUE(game().bullets().empty());
}

TEST_F(Firing, TouchingEdgesCountAsAHit) {
    play();
    game().stopActionByTag(GamePlayScene::kBlockAdvanceTag);
    game().blocks().front()->setCapsuleColorNumber(game().nowBulletNumber());
    engine::Sprite* bullet = shoot();
    ASSERT_NE(bullet, nullptr);
    const float halfHeight = bullet->getContentSize().height / 2;
    ASSERT_GT(halfHeight, 0);
    // The bullet's top one unit short of the hit rectangle, then on its edge. The rectangle
    // starts 12 above the block's bottom: the spikes and the block's foot do not count.
    park(bullet, {w() / 2, hitBottom() - halfHeight - 1});
    h.frames(2);
    EXPECT_EQ(game().score(), 0);
    park(bullet, {w() / 2, hitBottom() - halfHeight});
    h.frames(1);
    EXPECT_EQ(game().score(), 1);
}

TEST_F(Firing, AMissSpraysTheBulletColourEndsTheComboAndStunsFor12Seconds) {
    play();
    ASSERT_TRUE(breakBottomBlock());
    ASSERT_TRUE(runUntil([&] { return game().blocks().size() == 1; }, 3));
    ASSERT_TRUE(breakBottomBlock());
    EXPECT_EQ(game().combo(), 2);
    ASSERT_TRUE(runUntil([&] { return game().blocks().size() == 1; }, 3));
    runFor(0.3);
    game().stopActionByTag(GamePlayScene::kBlockAdvanceTag);

    const int colour = game().nowBulletNumber();
    CustomBlockSprite& block = *game().blocks().front();
    block.setCapsuleColorNumber((colour + 2) % 4);
    const float blockY = block.getPositionY();
    ASSERT_TRUE(runUntil([&] { return standing(); }));
    fire();
    ASSERT_TRUE(runUntil([&] { return game().characterState() == GamePlayScene::Stunned; }, 2));
    const double missed = h.time() - kFrame;

    EXPECT_EQ(h.sounds("Sound_NotCapsule.wav").size(), 1u);
    EXPECT_TRUE(game().bullets().empty());
    ASSERT_EQ(game().blocks().size(), 1u);  // the block stays where it was
    EXPECT_EQ(game().blocks().front().get(), &block);
    EXPECT_FLOAT_EQ(block.getPositionY(), blockY);
    EXPECT_EQ(game().combo(), 0);
    EXPECT_EQ(game().bestCombo(), 1);
    EXPECT_FALSE(UILayer::_isCombo);

    ASSERT_EQ(game().particles().size(), 1u);
    const engine::ParticleSystem& spray = *game().particles().front();
    EXPECT_EQ(spray.pictureName(), "Particle_Bullet.plist");
    EXPECT_FLOAT_EQ(spray.getPositionY(), blockY);
    EXPECT_FLOAT_EQ(spray.getRotation(), 180);
    const engine::Color3B c = GamePlayScene::_bulletColors[static_cast<size_t>(colour)];
    const engine::Color4F expected{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
    EXPECT_EQ(spray.getStartColor(), expected);
    EXPECT_EQ(spray.getEndColor(), expected);
    EXPECT_FALSE(spray.isBlendAdditive());
    EXPECT_TRUE(spray.isAutoRemoveOnFinish());
    EXPECT_EQ(spray.getLocalZOrder(), 4);

    // Stunned: the stars circle, fire is ignored, reload works.
    EXPECT_EQ(game().characterSprite()->pictureName(), "CharacterStern_0.png");
    EXPECT_NE(h.findByPicture("GP_Stern_0.png"), nullptr);
    runUntilTime(missed + 0.5);
    fire();
    EXPECT_EQ(game().characterState(), GamePlayScene::Stunned);
    const int loaded = game().nowBulletNumber();
    reload();
    EXPECT_NE(game().nowBulletNumber(), loaded);
    runUntilTime(missed + 1.2 - kFrame);
    EXPECT_EQ(game().characterState(), GamePlayScene::Stunned);
    runUntilTime(missed + 1.2 + kFrame);
    EXPECT_TRUE(standing());
    EXPECT_EQ(game().characterSprite()->getChildrenCount(), 0u);
    EXPECT_TRUE(game().bullets().empty());
}

}  // namespace
