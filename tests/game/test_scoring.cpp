// Breaking and scoring: the pacing table, the combo points, what a break counts, the burst
// of a broken block and the combo's end.

#include <gtest/gtest.h>

#include "engine/scene/ProgressBar.h"
#include "engine/text/BitmapLabel.h"
#include "game/hud/UILayer.h"
#include "tests/game/GameFixture.h"

namespace {

// Checks the rules that turn broken blocks into score, pace, coins, gauge and combo. The first two
// tests feed tables straight into the scoring methods. The Scoring tests play a game, break the
// bottom block and step the clock by frames, reading the results from the game, the HUD's static
// members and the scene tree. Break times are taken one frame before the clock, since the frame
// that broke the block has already passed.
struct PaceCase {
    int score;
    float interval;
    int coinPercent;
    int spPercent;
};

// One game serves every row, because the values are read back right after each call sets them from
// its argument. The rows sit on both sides of the band edges, and -3 counts like 0. From 360 on,
// each further 80 points take 0.02 s off: 1720 is 17 steps past 360, so 0.46 - 0.34 = 0.12. At
// 1800 the interval reaches 0.1 and stays there.
TEST(Pacing, TheScoreSetsTheIntervalAndTheChancesOfPickups) {
    const PaceCase cases[] = {
        {-3, 1.7f, 0, 0},      {0, 1.7f, 0, 0},      {1, 1.7f, 0, 0},       {2, 1.6f, 0, 0},
        {3, 1.5f, 0, 0},       {4, 1.2f, 0, 32},     {10, 1.2f, 0, 32},     {11, 0.9f, 6, 29},
        {30, 0.9f, 6, 29},     {31, 0.8f, 7, 28},    {60, 0.8f, 7, 28},     {61, 0.7f, 8, 27},
        {100, 0.7f, 8, 27},    {101, 0.55f, 10, 26}, {160, 0.55f, 10, 26},  {161, 0.5f, 12, 25},
        {280, 0.5f, 12, 25},   {281, 0.48f, 14, 24}, {359, 0.48f, 14, 24},  {360, 0.46f, 14, 24},
        {439, 0.46f, 14, 24},  {440, 0.44f, 14, 24}, {1719, 0.14f, 14, 24}, {1720, 0.12f, 14, 24},
        {1799, 0.12f, 14, 24}, {1800, 0.1f, 14, 24}, {5000, 0.1f, 14, 24},
    };
    GameHarness h;
    h.startGame();
    GamePlayScene& game = *h.game();
    for (const PaceCase& c : cases) {
        game.scoreDataSettings(c.score);
        EXPECT_NEAR(game.blockInterval(), c.interval, 1e-5f) << c.score;
        EXPECT_EQ(game.coinPercent(), c.coinPercent) << c.score;
        EXPECT_EQ(game.spPercent(), c.spPercent) << c.score;
    }
}

TEST(ComboPoints, PointsGrowWithTheCombo) {
    // The pairs hold the last combo of one band and the first of the next: 8 still gives 1 point
    // and 9 gives 2. From 313 on the points stay at 5.
    const std::pair<int, int> cases[] = {{1, 1},   {8, 1},   {9, 2},   {32, 2},  {33, 3},
                                         {120, 3}, {121, 4}, {312, 4}, {313, 5}, {10000, 5}};
    for (const auto& [combo, points] : cases)
        EXPECT_EQ(GamePlayScene::getResultComboScore(combo), points) << combo;
}

class Scoring : public GameTest {
protected:
    // Needs a block in the column, so tests wait for one or check for one before calling it.
    CustomBlockSprite& bottom() { return *game().blocks().front(); }
};

TEST_F(Scoring, AMatchCountsTheBreakMovesTheSpikesAndBurstsTheBlock) {
    play();
    ASSERT_TRUE(runUntil([&] { return game().blocks().size() == 3; }, 5));
    runFor(0.3);
    // With the advance stopped no new block joins the column, so the count of 2 after the break is
    // exact.
    game().stopActionByTag(GamePlayScene::kBlockAdvanceTag);
    // The reference keeps the block alive after it leaves the column and the scene, so its parent
    // can still be read at the end.
    engine::Ref<CustomBlockSprite> broken = game().blocks().front();
    CustomBlockSprite* next = game().blocks()[1].get();
    EXPECT_EQ(next->getChildByName("Gasi"), nullptr);
    broken->setCoinCount(2);
    broken->setSpCount(1);
    const float brokenY = broken->getPositionY();

    ASSERT_TRUE(breakBottomBlock());
    const double at = h.time() - kFrame;
    EXPECT_EQ(game().score(), 1);
    EXPECT_EQ(game().combo(), 1);
    EXPECT_FALSE(UILayer::_isCombo);  // the first break of a chain shows nothing
    EXPECT_EQ(game().blocks().size(), 2u);
    EXPECT_EQ(game().blocks().front().get(), next);
    EXPECT_NE(next->getChildByName("Gasi"), nullptr);
    EXPECT_TRUE(game().bullets().empty());
    EXPECT_EQ(game().gameCoin(), 2);
    EXPECT_EQ(UILayer::_coinText->getString(), "\\2");
    // The single SP point put on the block is worth 10 percent of the gauge.
    EXPECT_FLOAT_EQ(UILayer::_specialGage->getPercentage(), 10);
    EXPECT_EQ(h.sounds("Sound_Break.wav").size(), 1u);

    // The burst: the block draws over its neighbours, flashes and flies apart.
    EXPECT_EQ(broken->getLocalZOrder(), 2);
    // Searches the scene afresh on each call, so the same lambda later shows that the flash has
    // gone without touching the old pointer.
    const auto flashes = [&] {
        return h.findAll([&](engine::Node* n) {
            return n->getParent() == broken.get() && n->pictureName() == "GP_Block_White.png";
        });
    };
    ASSERT_EQ(flashes().size(), 1u);
    const engine::Node* flash = flashes().front();
    const std::string capsulePiece = engine::format("GP_BreakCapsule_%d_", broken->getCapsuleColorNumber());
    const auto capsulePieces = h.findAll([&](engine::Node* n) {
        // A result of 0 from rfind with start 0 means that the picture name begins with the
        // prefix.
        return n->getParent() == broken.get() && n->pictureName().rfind(capsulePiece, 0) == 0;
    });
    EXPECT_EQ(capsulePieces.size(), 3u);
    const std::string blockPiece = engine::format("GP_BreakBlock_%d_", broken->getBlockNumer());
    const auto blockPieces = h.findAll([&](engine::Node* n) {
        return n->getParent() == broken.get() && n->pictureName().rfind(blockPiece, 0) == 0;
    });
    // The number of pieces depends on the block's kind, so it is compared with the entries in the
    // data set. The check for more than 0 keeps two empty sets from passing.
    const auto& breakData = GameData::dictionary(InfoData::dataSet(), "BlockBreakDatas");
    EXPECT_EQ(blockPieces.size(),
              GameData::dictionary(breakData, engine::format("Block_%d", broken->getBlockNumer())).size());
    EXPECT_GT(blockPieces.size(), 0u);

    runFor(0.05);
    EXPECT_EQ(broken->getOpacity(), 0);
    // The flash is still there to be seen after the block has gone, swelling as it fades.
    EXPECT_TRUE(flash->isVisible());
    EXPECT_GT(flash->getOpacity(), 60);
    EXPECT_GT(flash->getScale(), 4);
    runUntilTime(at + 0.02 + 0.16 + 2 * kFrame);
    EXPECT_TRUE(flashes().empty());
    runUntilTime(at + 1.0);
    for (engine::Node* piece : blockPieces) {
        // Piece positions are relative to the block, so they are converted before the comparison
        // with the screen's bottom edge.
        EXPECT_LT(broken->convertToWorldSpace(piece->getPosition()).y, 0) << "pieces fall out of sight";
    }
    (void)brokenY;

    // Removed with everything on it 1.5 s after the break.
    runUntilTime(at + 1.5 - kFrame);
    EXPECT_NE(broken->getParent(), nullptr);
    runUntilTime(at + 1.5 + kFrame);
    EXPECT_EQ(broken->getParent(), nullptr);
}

TEST_F(Scoring, CoinsShowTheBalanceWithTheCoinsOfTheGame) {
    // Stored before play starts, because the game takes its starting balance from here. One coin
    // on top of 40 then shows as 41.
    h.store().setInt("GameCoin", 40);
    play();
    EXPECT_EQ(game().startCoin(), 40);
    bottom().setCoinCount(1);
    ASSERT_TRUE(breakBottomBlock());
    EXPECT_EQ(game().gameCoin(), 1);
    EXPECT_EQ(UILayer::_coinText->getString(), "\\41");
    EXPECT_EQ(h.store().getInt("GameCoin"), 40);  // stored only when the game ends
}

TEST_F(Scoring, AChainScoresMoreFromTheNinthBreakAndTheFourthPointQuickensThePace) {
    play();
    std::vector<int> scores;
    for (int i = 0; i < 10; ++i) {
        // A break can empty the column, so each round waits for a block first.
        ASSERT_TRUE(runUntil([&] { return !game().blocks().empty(); }, 3)) << i;
        ASSERT_TRUE(breakBottomBlock()) << i;
        scores.push_back(game().score());
        if (game().score() == 4) {
            EXPECT_NEAR(game().blockInterval(), 1.2f, 1e-6f);
            EXPECT_EQ(game().spPercent(), 32);
        }
    }
    // Breaks 1 to 8 add 1 point each, which makes 8. The ninth and tenth add 2 each, giving 10 and
    // 12.
    EXPECT_EQ(scores, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 12}));
    EXPECT_EQ(game().combo(), 10);
    EXPECT_TRUE(UILayer::_isCombo);
}

TEST_F(Scoring, TheComboEnds43SecondsAfterTheLastBreakAndKeepsItsBest) {
    play();
    ASSERT_TRUE(breakBottomBlock());
    ASSERT_TRUE(runUntil([&] { return !game().blocks().empty(); }, 3));
    ASSERT_TRUE(breakBottomBlock());
    ASSERT_TRUE(runUntil([&] { return !game().blocks().empty(); }, 3));
    ASSERT_TRUE(breakBottomBlock());
    const double last = h.time() - kFrame;
    EXPECT_EQ(game().combo(), 3);
    game().stopActionByTag(GamePlayScene::kBlockAdvanceTag);  // no further blocks
    // The chain is checked one frame before and one frame after 4.3 s, which pins its end to
    // within a frame on either side.
    runUntilTime(last + 4.3 - kFrame);
    EXPECT_EQ(game().combo(), 3);
    runUntilTime(last + 4.3 + kFrame);
    EXPECT_EQ(game().combo(), 0);
    EXPECT_EQ(game().bestCombo(), 2);
}

TEST_F(Scoring, BreakingTheLastBlockLeavesSpikesToTheNextNewBlock) {
    play();
    ASSERT_TRUE(breakBottomBlock());
    EXPECT_TRUE(game().blocks().empty());
    ASSERT_TRUE(runUntil([&] { return !game().blocks().empty(); }, 3));
    // With no block left to take the spikes at the break, the next one to appear must carry them.
    EXPECT_NE(bottom().getChildByName("Gasi"), nullptr);
}

}  // namespace
