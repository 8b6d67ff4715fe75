// The block column: both starts of a game, the advance cycle and its random choices, and
// the death when an advance leaves seven blocks.

#include <gtest/gtest.h>

#include "engine/scene/TextureCache.h"
#include "game/app/SceneFlow.h"
#include "game/hud/UILayer.h"
#include "tests/game/GameFixture.h"

namespace {

// A chain of moves: from `from`, each step to its y in its time. y at time t after the start.
float along(float from, std::initializer_list<std::pair<double, float>> steps, double t) {
    float y = from;
    for (const auto& [duration, to] : steps) {
        // Inside the current step y moves in a straight line; otherwise the step's time is taken
        // off t and its target becomes the next start. With 1152 and the steps 0.18 s to 1040,
        // 0.06 s to 1032, 0.03 s to 1040, t = 0.21 leaves 0.03 s of the second step, half of it,
        // so y is 1036.
        if (t < duration) return y + (to - y) * static_cast<float>(t / duration);
        t -= duration;
        y = to;
    }
    // After the last step y rests at the final target, so callers may go on comparing once the
    // move has ended.
    return y;
}

class BlockColumn : public GameTest {
protected:
    float spikeHeight() {
        const auto texture = h.stage().textures().get("GP_BlockGasi.png");
        // Gives 0 when there is no such texture; the intro test asserts a positive height first,
        // so that its entry position is not checked against a wrong sum.
        return texture ? static_cast<float>(texture->height()) : 0;
    }
    // Needs a column with at least one block, as it reads the front one.
    float bottomY() { return game().blocks().front()->getPositionY(); }
    std::vector<double> times(const std::string& effect) {
        std::vector<double> out;
        for (const auto& s : h.sounds(effect)) out.push_back(s.time);
        return out;
    }
};

TEST_F(BlockColumn, AfterAFullIntroTheFirstBlockDropsInBouncesAndSettles) {
    h.startGameAfterIntro(0);
    ASSERT_EQ(game().blocks().size(), 1u);
    const CustomBlockSprite& block = *game().blocks().front();
    EXPECT_NE(block.getChildByName("Gasi"), nullptr);
    EXPECT_EQ(block.getAnchorPoint(), (engine::Vec2{0.5f, 0}));
    EXPECT_EQ(block.getLocalZOrder(), 1);
    ASSERT_GT(spikeHeight(), 0);
    // The texture height counts four times, the same factor as the spikes' x scale checked in the
    // death test. A texture 10 high would give an entry at 1192.
    const float entry = 1152 + 4 * spikeHeight();
    EXPECT_FLOAT_EQ(block.getPositionY(), entry);
    EXPECT_EQ(times("Sound_BloackStart.wav"), (std::vector<double>{0}));
    ASSERT_NE(h.findByPicture("GP_Mark_3.png"), nullptr);
    EXPECT_EQ(h.findByPicture("GP_Mark_3.png")->getParent(), game().characterSprite());

    // Frame by frame along the drop: still for 0.2 s, down in 0.88 s, then the bounce.
    while (h.time() < 1.4) {
        h.frames(1);
        const double t = h.time();
        // The steps add up to 1.09 s, so with the wait of 0.2 s the block is at rest 1.29 s after
        // the start. The loop runs on to 1.4 s to see that it stays at 1040.
        const float expected =
            t < 0.2 ? entry
                    : along(entry, {{0.88, 1040}, {0.03, 1036}, {0.06, 1048}, {0.08, 1032}, {0.04, 1040}},
                            t - 0.2);
        ASSERT_NEAR(block.getPositionY(), expected, 0.05f) << "at " << t;
    }
    const auto pops = times("Sound_ChPopEf.wav");
    ASSERT_EQ(pops.size(), 1u);
    // The pop sounds as the wait ends and the block begins to fall.
    EXPECT_NEAR(pops[0], 0.2, kTolerance);

    // The settle wait of 1.8 s, then the countdown of 4.8 s.
    runUntilTime(1.29 + 1.8 - kFrame);
    EXPECT_FALSE(UILayer::_playLy->isVisible());
    runUntilTime(1.29 + 1.8 + kFrame);
    EXPECT_TRUE(UILayer::_playLy->isVisible());
    EXPECT_EQ(UILayer::_gameStartCount, 4);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPreparing);
    runUntilTime(1.29 + 1.8 + 4.8 - kFrame);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPreparing);
    runUntilTime(1.29 + 1.8 + 4.8 + kFrame);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPlaying);
    EXPECT_EQ(h.findByPicture("GP_Mark_3.png"), nullptr);  // removed 1.805 s after the start
}

TEST_F(BlockColumn, AfterASkippedIntroTheBlockIsInPlaceAndPlayStartsAfterTheCountdown) {
    // Without the full intro there is no drop, start sound or mark, and the block is at its
    // resting place from the first check on.
    h.startGame(0);
    ASSERT_EQ(game().blocks().size(), 1u);
    EXPECT_FLOAT_EQ(bottomY(), 1040);
    EXPECT_NE(game().blocks().front()->getChildByName("Gasi"), nullptr);
    EXPECT_TRUE(times("Sound_BloackStart.wav").empty());
    EXPECT_EQ(h.findByPicture("GP_Mark_3.png"), nullptr);

    // The black cover fades out; 0.7 s after the start the countdown begins.
    runUntilTime(0.7 - kFrame);
    EXPECT_FALSE(UILayer::_playLy->isVisible());
    runUntilTime(0.7 + kFrame);
    EXPECT_TRUE(UILayer::_playLy->isVisible());
    EXPECT_EQ(UILayer::_gameStartCount, 4);
    // 0.7 s and the countdown of 4.8 s put the start of play at 5.5 s, the figure the advance
    // tests build on.
    runUntilTime(0.7 + 4.8 - kFrame);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPreparing);
    runUntilTime(0.7 + 4.8 + kFrame);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPlaying);
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackPausesPlay);
    EXPECT_FLOAT_EQ(bottomY(), 1040);
}

TEST_F(BlockColumn, TheTutorialIsDueOnAFirstGame) {
    // Has to be set after SetUp and before the game starts. At 0.7 s, when the countdown would
    // otherwise begin, the game then goes into the tutorial state.
    h.store().setBool("TUTORIAL", false);
    h.startGame(0);
    runUntilTime(0.7 + kFrame);
    // The scene hands the bottom block to the tutorial (its screens: test_tutorial.cpp).
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kTutorial);
    // Compares addresses: the tutorial must hold the very block that is in the column, not one
    // like it.
    EXPECT_EQ(UILayer::_tutorialBlock, game().blocks().front().get());
}

TEST_F(BlockColumn, AdvancesEvery027SecondsPlusTheIntervalAndMovesEveryBlockDownOneStep) {
    play();
    // Play began 5.5 s after the start; the first advance waits for the interval alone.
    const double firstAdvance = 0.7 + 4.8 + 1.7;
    runUntilTime(firstAdvance - kFrame);
    ASSERT_EQ(game().blocks().size(), 1u);
    // A single frame, so that the loop below starts at the moment of the advance and sees the
    // moves from their beginning.
    h.frames(1);
    ASSERT_EQ(game().blocks().size(), 2u);
    EXPECT_EQ(h.sounds("Sound_BlockMove.wav").size(), 1u);
    const CustomBlockSprite& bottom = *game().blocks().front();
    const CustomBlockSprite& top = *game().blocks().back();
    EXPECT_EQ(top.getChildByName("Gasi"), nullptr);  // only the bottom block has spikes
    EXPECT_NE(bottom.getChildByName("Gasi"), nullptr);

    // One step down with a small overshoot, frame by frame.
    while (h.time() < firstAdvance + 0.35) {
        const double t = h.time() - firstAdvance;
        // The new block enters at 1152, one step of 112 above the resting place of the first, and
        // both blocks overshoot by 8 before they settle. They run the same steps 112 apart, so the
        // gap between them stays constant.
        EXPECT_NEAR(top.getPositionY(), along(1152, {{0.18, 1040}, {0.06, 1032}, {0.03, 1040}}, t), 0.05f)
            << t;
        EXPECT_NEAR(bottom.getPositionY(), along(1040, {{0.18, 928}, {0.06, 920}, {0.03, 928}}, t), 0.05f)
            << t;
        h.frames(1);
    }

    // The next advances come every 0.27 s + the interval (1.7 s at score 0).
    for (size_t blocks = 3; blocks <= 5; ++blocks) {
        // The third, fourth and fifth blocks are due at 9.17, 11.14 and 13.11 s.
        const double due = firstAdvance + static_cast<double>(blocks - 2) * (0.27 + 1.7);
        runUntilTime(due - kFrame);
        EXPECT_EQ(game().blocks().size(), blocks - 1);
        runUntilTime(due + kFrame);
        EXPECT_EQ(game().blocks().size(), blocks);
    }
    // The column settles as one: one move sound per advance, however many blocks moved.
    const auto moves = h.sounds("Sound_BlockMove.wav");
    // Going from one block to five takes four advances. A sound per moved block would give more.
    ASSERT_EQ(moves.size(), 4u);
    for (size_t i = 0; i < moves.size(); ++i)
        EXPECT_NEAR(moves[i].time, firstAdvance + static_cast<double>(i) * (0.27 + 1.7), kTolerance) << i;
}

TEST_F(BlockColumn, NoSoundsWithEffectsOffButTheSameTimes) {
    h.store().setBool("SetSound_SFX", false);
    play();
    // Two advances, at 7.2 and 9.17 s, make three blocks, the same times as with effects on.
    runUntilTime(0.7 + 4.8 + 1.7 + 0.27 + 1.7 + kFrame);
    EXPECT_EQ(game().blocks().size(), 3u);
    EXPECT_TRUE(h.sounds().empty());
}

TEST_F(BlockColumn, TheAdvanceTimerCarriesItsTag) {
    play();
    EXPECT_NE(game().getActionByTag(GamePlayScene::kBlockAdvanceTag), nullptr);
    // Other tests stop the column through this tag. Had the timer lived on, the 5 s below would
    // have brought two advances, 1.7 and 3.67 s after play began.
    game().stopActionByTag(GamePlayScene::kBlockAdvanceTag);
    runFor(5);
    EXPECT_EQ(game().blocks().size(), 1u);
}

TEST_F(BlockColumn, SixBlocksLiveTheAdvanceThatMakesSevenKills) {
    play();
    ASSERT_TRUE(runUntil([&] { return game().blocks().size() == 6; }, 15));
    // The next advance comes 1.97 s after the sixth block, so 1.9 s is long enough for the column
    // to settle and still just before the deadly advance.
    runFor(1.9);
    EXPECT_EQ(game().blocks().size(), 6u);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPlaying);
    // Read while the column is at rest, as the starting point for the slam measured below.
    const float bottom = bottomY();

    ASSERT_TRUE(runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kDead; }, 1));
    const double death = h.time();
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackIgnored);
    // The seventh block and one more above it; the column slams down 168.
    ASSERT_EQ(game().blocks().size(), 8u);
    EXPECT_NEAR(game().blocks()[6]->getPositionY(), 1152, 0.5f);
    EXPECT_NEAR(game().blocks()[7]->getPositionY(), 1152 + 112, 0.5f);
    EXPECT_EQ(game().blocks()[7]->getChildByName("Gasi"), nullptr);
    runUntilTime(death + 0.1 + kFrame);
    // 168 is one and a half steps. The bottom of six blocks rests at 480 and ends at 312, the top
    // goes from 1264 to 1096, and the eight blocks are still 112 apart.
    EXPECT_NEAR(bottomY(), bottom - 168, 0.01f);
    EXPECT_NEAR(game().blocks().back()->getPositionY(), 1264 - 168, 0.01f);
    const engine::Node* spikes = game().blocks().front()->getChildByName("Gasi");
    ASSERT_NE(spikes, nullptr);
    // The spikes are squashed flat: the height goes to 0 while the width keeps its scale of 4.
    EXPECT_FLOAT_EQ(spikes->getScaleY(), 0);
    EXPECT_FLOAT_EQ(spikes->getScaleX(), 4);
    const auto die = h.sounds("Sound_Die.wav");
    ASSERT_EQ(die.size(), 1u);
    EXPECT_NEAR(die[0].time - death, 0.08 + 0.00882353, kTolerance);

    // Play has stopped: no further advance, touches do nothing.
    fire();
    // More than two advance periods, so a timer that had survived the death would show as extra
    // blocks.
    runFor(5);
    EXPECT_EQ(game().blocks().size(), 8u);
    EXPECT_TRUE(game().bullets().empty());
}

TEST_F(BlockColumn, DeathTakesTheBulletsInFlightAndEndsTheCombo) {
    play();
    ASSERT_TRUE(breakBottomBlock());
    ASSERT_TRUE(runUntil([&] { return game().blocks().size() == 6; }, 20));
    ASSERT_TRUE(runUntil([&] { return standing(); }));
    // From here on the column advances only by the direct call below, which sets the moment of
    // death.
    game().stopActionByTag(GamePlayScene::kBlockAdvanceTag);
    fire();
    ASSERT_TRUE(runUntil([&] { return !game().bullets().empty(); }, 1));
    engine::Node* bullet = game().bullets().front().get();
    // Taken before the death, which removes the bullet from the game; afterwards only this name is
    // used, not the pointer.
    const std::string picture = bullet->pictureName();
    // Left to fly, the bullet could break the bottom block, and the advance would then make six
    // blocks instead of the deadly seven.
    bullet->stopAllActions();  // keep it in flight below the column
    bullet->setPositionY(400);
    game().blocksChangeAction_CallFunc_0();
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kDead);
    EXPECT_TRUE(game().bullets().empty());
    EXPECT_TRUE(h.findAllByPicture(picture).empty());
    EXPECT_EQ(game().combo(), 0);
    EXPECT_EQ(game().bestCombo(), 0);
}

TEST_F(BlockColumn, BlocksCarryNothingWhileTheScoreIsBelowFour) {
    // Nothing is fired, so the score stays 0 while the column grows to its largest living size.
    play();
    ASSERT_TRUE(runUntil([&] { return game().blocks().size() == 6; }, 15));
    for (const auto& block : game().blocks()) {
        EXPECT_EQ(block->getCoinCount(), 0);
        EXPECT_EQ(block->getSpCount(), 0);
        EXPECT_EQ(block->getChildByName("CoinA"), nullptr);
        EXPECT_EQ(block->getChildByName("SpPoint"), nullptr);
        EXPECT_GE(block->getCapsuleColorNumber(), 0);
        EXPECT_LT(block->getCapsuleColorNumber(), 4);
        EXPECT_GE(block->getBlockNumer(), 0);
        EXPECT_LT(block->getBlockNumer(), 4);
        EXPECT_EQ(block->pictureName(), engine::format("GP_Block_%d.png", block->getBlockNumer()));
        // The capsule is searched for among the block's own children, since another block may show
        // the same capsule picture.
        EXPECT_NE(h.findAll([&](engine::Node* n) {
                       return n->getParent() == block.get() &&
                              n->pictureName() ==
                                  engine::format("GP_BlockCapsule_%d.png", block->getCapsuleColorNumber());
                   }).size(),
                  0u);
    }
}

TEST_F(BlockColumn, AColourRepeatsOnTopOfItselfOnlyOnceInTwentyFive) {
    int pairs = 0;
    int repeats = 0;
    for (int game = 0; game < 400; ++game) {
        // Moves the clock on by one for every game, so that no two games start from the same clock
        // value.
        h.setClock(1'800'000'000 + game);
        h.stage().runScene(SceneFlow::gamePlaySceneAfterIntro(true, 0));
        h.frames(1);
        // The loop counter hides the fixture's game(), so the scene is taken from the harness.
        GamePlayScene& scene = *h.game();
        // Five advances on top of the first block make six, one short of the death that would add
        // an extra block. That gives five neighbouring pairs a game, 2000 in 400 games. No frames
        // run in between, as only the colours matter.
        for (int i = 0; i < 5; ++i) scene.blocksChangeAction_CallFunc_0();
        const auto& blocks = scene.blocks();
        for (size_t i = 1; i < blocks.size(); ++i) {
            ++pairs;
            // Blocks are in order from the bottom, so each is compared with the one directly below
            // it.
            if (blocks[i]->getCapsuleColorNumber() == blocks[i - 1]->getCapsuleColorNumber()) ++repeats;
        }
    }
    ASSERT_EQ(pairs, 2000);
    // 4 % expected (80); an unguarded draw would repeat a quarter of the time (500).
    EXPECT_GT(repeats, 40);
    EXPECT_LT(repeats, 130);
}

}  // namespace
