// What every special shares: a press while one runs is refused, bullets of the player never
// mix with its hit sprites, a long combo still earns one point a block and survives, a pause
// holds it, it ends through exactly one replacement block, and the schedules break one block
// a frame (the break-all step all at once).

#include <gtest/gtest.h>

#include "engine/Stage.h"
#include "engine/time/Scheduler.h"
#include "tests/game/SpecialFixture.h"

namespace {

constexpr double kCharacter0NewBlock = 4.16;
constexpr double kCharacter0End = 5.45;

class SpecialFrame : public SpecialTest {};

TEST_F(SpecialFrame, APressWhileASpecialRunsIsRefusedAndTheLitButtonWaitsForTheEnd) {
    playWithColumn(0, 3, {{0, 0}, {0, 1}, {0, 0}});
    const double t0 = pressSpecial();
    UILayer::setSpecialGageAction(90);  // the SP point of the middle block fills it up

    ASSERT_TRUE(runUntil([] { return UILayer::_specialGage->getPercentage() >= 100; }, 4));
    runFor(0.25);
    ASSERT_TRUE(GameHarness::isShown(UILayer::_specialButton));
    tapSpecialButton();
    UILayer::_uiLy_Self->specialButtonAction(nullptr);  // as a keyboard shortcut would
    game().specialAction_Delegate();
    h.tap(w() * 0.25f, 600);  // reload
    h.tap(w() * 0.75f, 600);  // fire
    EXPECT_FLOAT_EQ(UILayer::_specialGage->getPercentage(), 100);
    EXPECT_TRUE(GameHarness::isShown(UILayer::_specialButton));
    EXPECT_TRUE(h.sounds("Sound_CapsuleChange.wav").empty());
    EXPECT_TRUE(h.sounds("Sound_Shoot.wav").empty());

    const BreakRecord r = follow(t0);
    EXPECT_NEAR(r.newBlockAt, kCharacter0NewBlock, kTolerance);
    EXPECT_NEAR(r.endAt, kCharacter0End, kTolerance);
    EXPECT_EQ(h.sounds("Sound_Specialp.wav").size(), 1u);
    EXPECT_EQ(h.sounds("Sound_BloackStart.wav").size(), 1u);
    EXPECT_EQ(game().blocks().size(), 1u);

    // One advance timer: the column grows by one block an interval after the end, not two.
    const double end = h.time();
    runUntilTime(end + 1.5 + 0.27 + 0.5);
    EXPECT_EQ(game().blocks().size(), 2u);

    tapSpecialButton();  // the waiting press works now
    EXPECT_EQ(game().characterState(), GamePlayScene::Special);
    EXPECT_FLOAT_EQ(UILayer::_specialGage->getPercentage(), 0);
}

TEST_F(SpecialFrame, BulletsInFlightVanishAndAShotDueInThePressFrameIsNotFired) {
    playWithColumn(0, 3);
    game().blocks().front()->setCapsuleColorNumber(game().nowBulletNumber());
    fire();
    runFor(0.25);  // standing again, the bullet still on its way
    ASSERT_EQ(game().bullets().size(), 1u);
    const engine::Ref<engine::Sprite> inFlight = game().bullets().front();

    // A fire touch and the press in one frame: the shot would be due in that same frame.
    fillGauge();
    const double t0 = h.time();
    const engine::Vec2 button = GameHarness::worldCenter(UILayer::_specialButton);
    h.stage().touchBegan({w() * 0.75f, 600});
    h.stage().touchEnded({w() * 0.75f, 600});
    h.stage().touchBegan(button);
    h.stage().touchEnded(button);
    h.frames(1);
    ASSERT_EQ(game().characterState(), GamePlayScene::Special);
    EXPECT_EQ(inFlight->getParent(), nullptr);
    EXPECT_TRUE(game().bullets().empty());
    EXPECT_EQ(h.sounds("Sound_Shoot.wav").size(), 1u);

    const BreakRecord r = follow(t0);
    EXPECT_GT(r.brokenAt[0], 2.46) << "the bottom block waits for the projectile";
    EXPECT_EQ(game().score(), 3);
}

TEST_F(SpecialFrame, ALongComboScoresOnePointABlockAndRunsOnAfterTheSpecial) {
    play(0);
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(breakBottomBlock()) << i;
    ASSERT_EQ(game().combo(), 9);  // the next break would score 2
    ASSERT_TRUE(runUntil([&] { return game().blocks().size() >= 2; }, 3));
    runFor(kSettle);
    const int score = game().score();

    const double t0 = pressSpecial();
    const BreakRecord r = follow(t0);  // 5.45 s: longer than a combo lasts
    ASSERT_GT(r.endAt, 0);
    for (const double at : r.brokenAt) EXPECT_GE(at, 0);
    EXPECT_EQ(game().score(), score + static_cast<int>(r.brokenAt.size()));
    EXPECT_EQ(game().combo(), 9);
    EXPECT_TRUE(UILayer::_isCombo);

    // The chain gets a fresh 4.2 s after the end.
    const double end = h.time();
    ASSERT_TRUE(runUntil([&] { return game().combo() == 0; }, 5));
    EXPECT_NEAR(h.time() - end, 4.2, kTolerance);
    EXPECT_EQ(game().bestCombo(), 8);
}

TEST_F(SpecialFrame, APauseHoldsTheProjectileAndItsBreaksUntilResumed) {
    playWithColumn(0, 3);
    const double t0 = pressSpecial();
    ASSERT_TRUE(runUntil([&] { return !game().bullets().empty(); }, 3));
    h.back();  // pause
    ASSERT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPaused);
    const float y = game().bullets().front()->getPositionY();
    runFor(3.0);
    EXPECT_FLOAT_EQ(game().bullets().front()->getPositionY(), y);
    EXPECT_EQ(game().blocks().size(), 3u);
    EXPECT_EQ(game().score(), 0);
    h.back();  // resume
    ASSERT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPlaying);

    const BreakRecord r = follow(t0, 15);
    EXPECT_EQ(game().score(), 3);
    EXPECT_NEAR(r.endAt, kCharacter0End + 3.0 + kFrame, kTolerance);  // the pausing frame runs nothing
}

struct LostSpriteCase {
    int character;
    double removeAt;  // every sprite in the list of hit sprites taken off the screen
    double newBlockAt;
};

void PrintTo(const LostSpriteCase& c, std::ostream* out) {
    *out << "character " << c.character;
}

class SpecialEnding : public SpecialTest, public ::testing::WithParamInterface<LostSpriteCase> {};

TEST_P(SpecialEnding, EndsThroughOneReplacementBlockWhateverBecomesOfItsHitSprites) {
    const LostSpriteCase& c = GetParam();
    playWithColumn(c.character, 3);
    const double t0 = pressSpecial();
    runUntilTime(t0 + c.removeAt);
    ASSERT_FALSE(game().bullets().empty());
    ASSERT_TRUE(game().blocks().empty());
    for (const auto& sprite : game().bullets()) sprite->removeFromParent();

    ASSERT_TRUE(runUntil([&] { return !game().blocks().empty(); }, 3));
    EXPECT_NEAR(h.time() - t0, c.newBlockAt, kTolerance);
    game().characterSpecialNewBlockAction(game().characterSprite(), false);  // a late second call
    h.frames(1);
    EXPECT_EQ(game().blocks().size(), 1u);

    ASSERT_TRUE(runUntil([&] { return game().characterState() == GamePlayScene::Standing; }, 3));
    EXPECT_NEAR(h.time() - t0, c.newBlockAt + kNewBlockToEnd, kTolerance);
    EXPECT_EQ(game().blocks().size(), 1u);
    EXPECT_EQ(h.sounds("Sound_BloackStart.wav").size(), 1u);
    EXPECT_TRUE(game().bullets().empty());
}

INSTANTIATE_TEST_SUITE_P(Specials, SpecialEnding,
                         ::testing::Values(LostSpriteCase{0, 3.3, 4.16}, LostSpriteCase{1, 2.9, 3.98},
                                           LostSpriteCase{8, 4.0, 5.72}),
                         [](const auto& info) { return "Character" + std::to_string(info.param.character); });

TEST_F(SpecialFrame, ASpriteOverSeveralBlocksBreaksThemOnSuccessiveFramesBottomFirst) {
    playWithColumn(1, 3);
    const double t0 = pressSpecial();
    ASSERT_TRUE(runUntil([&] { return !game().bullets().empty(); }, 3));  // the beam
    // Hold the schedules while the beam grows over the whole column.
    engine::Stage::current().scheduler().pauseTarget(&game());
    runUntilTime(t0 + 2.68 + kFrame);
    ASSERT_EQ(game().blocks().size(), 3u);
    const std::vector<engine::Ref<CustomBlockSprite>> column(game().blocks().begin(), game().blocks().end());
    engine::Stage::current().scheduler().resumeTarget(&game());

    for (size_t i = 0; i < column.size(); ++i) {
        h.frames(1);
        ASSERT_EQ(game().blocks().size(), column.size() - i - 1) << i;
        if (i + 1 < column.size()) {
            EXPECT_EQ(game().blocks().front(), column[i + 1]);
        }
    }
    EXPECT_EQ(game().score(), 3);
}

TEST_F(SpecialFrame, TheBreakAllStepBreaksTheWholeColumnInOneFrame) {
    playWithColumn(0, 3, {{1, 0}, {0, 1}, {0, 0}});
    game().stopActionByTag(GamePlayScene::kBlockAdvanceTag);
    game().setCharacterAnimationAction(GamePlayScene::Special);
    const engine::Ref<CustomBlockSprite> middle = game().blocks()[1];
    const double t0 = h.time();

    game().character_9_SpecialActionD();
    EXPECT_TRUE(game().blocks().empty());
    EXPECT_EQ(middle->getChildByName("Gasi"), nullptr) << "no spikes are moved";
    EXPECT_EQ(game().score(), 3);
    EXPECT_EQ(game().gameCoin(), 1);
    EXPECT_EQ(h.sounds("Sound_Break.wav").size(), 3u);

    ASSERT_TRUE(runUntil([&] { return !game().blocks().empty(); }, 3));
    EXPECT_NEAR(h.time() - t0, 1.4, kTolerance);
    ASSERT_TRUE(runUntil([&] { return game().characterState() == GamePlayScene::Standing; }, 3));
    EXPECT_NEAR(h.time() - t0, 1.4 + kNewBlockToEnd, kTolerance);
}

}  // namespace
