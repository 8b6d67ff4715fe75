// The nine specials that clear the column with a hit sprite: when their sprite comes, when
// the replacement block drops in and the special ends, what the broken blocks earn, the
// sounds in their order, and the column's first advance after the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/BitmapLabel.h"
#include "tests/game/SpecialFixture.h"

namespace {

struct SpecialCase {
    int character;
    double hitSpriteAt;  // created and put in the list of hit sprites
    double shownAt;
    double newBlockAt;
    double emptyNewBlockAt;          // when the column was empty at the press
    std::vector<TimedSound> sounds;  // every effect but the break sound, in order
};

std::vector<TimedSound> burstSounds() {
    std::vector<TimedSound> out{{"Sound_Specialp.wav", 0.18}};
    for (int n = 0; n <= 20; ++n) out.push_back({"Sound_Ch8_0.wav", 1.5 + 0.12 * n});
    out.push_back({"Sound_BloackStart.wav", 5.72});
    return out;
}

const SpecialCase kCases[] = {
    {0,
     2.46,
     2.46,
     4.16,
     4.16,
     {{"Sound_Specialp.wav", 0.18},
      {"Sound_Ch0_0.wav", 1.60},
      {"Sound_Ch0_1.wav", 2.46},
      {"Sound_BloackStart.wav", 4.16}}},
    {1,
     2.18,
     2.18,
     3.98,
     3.98,
     {{"Sound_Specialp.wav", 0.18},
      {"Sound_Ch1_0.wav", 1.16},
      {"Sound_Ch1_1.wav", 2.18},
      {"Sound_BloackStart.wav", 3.98}}},
    {2,
     5.14,
     5.14,
     6.84,
     6.84,
     {{"Sound_Ch2_0.wav", 0.10},
      {"Sound_Ch2_1.wav", 2.08},
      {"Sound_Ch2_1.wav", 2.88},
      {"Sound_Ch2_1.wav", 3.38},
      {"Sound_Ch2_1.wav", 3.68},
      {"Sound_Ch2_1.wav", 4.24},
      {"Sound_Ch2_2.wav", 5.14},
      {"Sound_BloackStart.wav", 6.84}}},
    {3,
     1.98,
     1.98,
     3.58,
     3.58,
     {{"Sound_Specialp.wav", 0.18},
      {"Sound_Ch3_0.wav", 1.15},
      {"Sound_Ch3_1.wav", 1.98},
      {"Sound_BloackStart.wav", 3.58}}},
    // The launch sprite's first sound comes 0.13 s after the press, before the start sound.
    {6,
     1.918,
     2.118,
     4.318,
     4.318,
     {{"Sound_Ch6_0.wav", 0.13},
      {"Sound_Specialp.wav", 0.18},
      {"Sound_Ch6_1.wav", 1.018},
      {"Sound_Ch6_2.wav", 1.918},
      {"Sound_BloackStart.wav", 4.318}}},
    {8, 1.5, 1.5, 5.72, 1.9, burstSounds()},
    {10,
     2.28,
     2.28,
     3.98,
     3.98,
     {{"Sound_Specialp.wav", 0.18},
      {"Sound_Ch10_0.wav", 1.22},
      {"Sound_Ch10_0.wav", 1.39},
      {"Sound_Ch10_1.wav", 2.28},
      {"Sound_BloackStart.wav", 3.98}}},
    {13,
     2.59,
     2.59,
     4.29,
     4.29,
     {{"Sound_Specialp.wav", 0.18},
      {"Sound_Ch13_0.wav", 0.88},
      {"Sound_Ch0_1.wav", 2.59},
      {"Sound_BloackStart.wav", 4.29}}},
    {14,
     1.65,
     1.65,
     3.35,
     3.35,
     {{"Sound_Specialp.wav", 0.18}, {"Sound_Ch14_0.wav", 1.65}, {"Sound_BloackStart.wav", 3.35}}},
};

void PrintTo(const SpecialCase& c, std::ostream* out) {
    *out << "character " << c.character;
}

std::string caseName(const ::testing::TestParamInfo<SpecialCase>& info) {
    return "Character" + std::to_string(info.param.character);
}

class CharacterSpecial : public SpecialTest, public ::testing::WithParamInterface<SpecialCase> {
protected:
    void expectSounds(double t0, double until, const std::vector<TimedSound>& expected) {
        const auto played = specialSounds(t0, until);
        ASSERT_EQ(played.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(played[i].file, expected[i].file) << i;
            EXPECT_NEAR(played[i].time, expected[i].time, kTolerance) << expected[i].file << " #" << i;
        }
    }
};

TEST_P(CharacterSpecial, ClearsAKnownColumnOnTimeAndHandsTheGameBack) {
    const SpecialCase& c = GetParam();
    // Bottom block: two coins; middle block: an SP point; top block: nothing.
    playWithColumn(c.character, 3, {{2, 0}, {0, 1}, {0, 0}});
    const int startCoin = game().startCoin();
    ASSERT_EQ(startCoin, 40);
    const double t0 = pressSpecial();

    const BreakRecord r = follow(t0);
    EXPECT_NEAR(r.hitSpriteAt, c.hitSpriteAt, kTolerance);
    EXPECT_NEAR(r.shownAt, c.shownAt, kTolerance);
    EXPECT_NEAR(r.newBlockAt, c.newBlockAt, kTolerance);
    EXPECT_NEAR(r.endAt, c.newBlockAt + kNewBlockToEnd, kTolerance);

    // Bottom first, one block a frame, all while the hit sprite flies.
    ASSERT_EQ(r.brokenAt.size(), 3u);
    EXPECT_EQ(r.mostBrokenInAFrame, 1u);
    EXPECT_GE(r.brokenAt[0], r.hitSpriteAt);
    EXPECT_LT(r.brokenAt[0], r.brokenAt[1]);
    EXPECT_LT(r.brokenAt[1], r.brokenAt[2]);
    EXPECT_LT(r.brokenAt[2], r.newBlockAt);
    EXPECT_TRUE(r.spikesFollowed);

    // One point a block, the combo untouched; coins and the SP point counted.
    EXPECT_EQ(game().score(), 3);
    EXPECT_EQ(game().combo(), 0);
    EXPECT_EQ(game().gameCoin(), 2);
    EXPECT_EQ(UILayer::_coinText->getString(), "\\" + std::to_string(startCoin + 2));
    EXPECT_FLOAT_EQ(UILayer::_specialGage->getPercentage(), 10);

    const double end = t0 + r.endAt;
    expectSounds(t0, end, c.sounds);
    const auto breaks = h.sounds("Sound_Break.wav");
    ASSERT_EQ(breaks.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(breaks[i].time - t0, r.brokenAt[i], 1e-6);

    // Play resumes with the one fresh block at the top, spikes under it.
    ASSERT_EQ(game().blocks().size(), 1u);
    const CustomBlockSprite& fresh = *game().blocks().front();
    EXPECT_FLOAT_EQ(fresh.getPositionY(), 1040);
    EXPECT_NE(fresh.getChildByName("Gasi"), nullptr);
    EXPECT_TRUE(game().bullets().empty());
    EXPECT_EQ(game().characterSprite()->getChildrenCount(), 0u);

    // The first advance comes one interval after the end (score 3: 1.5 s).
    EXPECT_FLOAT_EQ(game().blockInterval(), 1.5f);
    ASSERT_TRUE(runUntil([&] { return game().blocks().size() == 2; }, 3));
    EXPECT_NEAR(h.time() - end, 1.5, kTolerance);
}

TEST_P(CharacterSpecial, WithAnEmptyColumnStillEndsWithTheReplacementBlock) {
    const SpecialCase& c = GetParam();
    playWithEmptyColumn(c.character);
    const int score = game().score();
    const double t0 = pressSpecial();

    const BreakRecord r = follow(t0);
    EXPECT_NEAR(r.newBlockAt, c.emptyNewBlockAt, kTolerance);
    EXPECT_NEAR(r.endAt, c.emptyNewBlockAt + kNewBlockToEnd, kTolerance);
    EXPECT_EQ(game().score(), score);
    EXPECT_EQ(game().blocks().size(), 1u);
    EXPECT_TRUE(game().bullets().empty());
    if (c.character == 8) {
        EXPECT_LT(r.hitSpriteAt, 0) << "no bullet is fired at an empty column";
        EXPECT_FALSE(r.flashEverShown);
        EXPECT_TRUE(h.sounds("Sound_Ch8_0.wav").empty());
    } else {
        EXPECT_NEAR(r.hitSpriteAt, c.hitSpriteAt, kTolerance);  // the whole sequence plays
    }
}

INSTANTIATE_TEST_SUITE_P(Specials, CharacterSpecial, ::testing::ValuesIn(kCases), caseName);

}  // namespace
