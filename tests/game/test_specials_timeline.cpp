// The one-shot-per-block specials (characters 4, 11, 5) and the whole-column specials (7, 9, 12)
// from the press to the end, with 0, 1 and 6 blocks: the moment of every sound, shot, break,
// the replacement block and the end, the shots' names, what the blocks earn, and that only the
// play field shakes.

#include <gtest/gtest.h>

#include <numeric>

#include "tests/game/SpecialFixture.h"

namespace {

struct Case {
    int character;
    size_t blocks;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return "Character" + std::to_string(info.param.character) + "_" + std::to_string(info.param.blocks) +
           "Blocks";
}

// What a special must do, in seconds after the press.
struct Expected {
    std::vector<TimedSound> sounds;  // its own sounds: no breaks, no replacement block
    std::vector<double> shots;       // when each hit sprite of characters 4 and 11 is fired
    std::vector<double> breaks;      // one per block, bottom block first
    double replacement = 0;
    double end = 0;  // as the table of all specials gives it
};

constexpr double kToEnd = 1.29;  // from the replacement block to the end

class SpecialTimeline : public SpecialTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        SpecialTest::SetUp();
        playWithScoredColumn(GetParam().character, GetParam().blocks);
        for (const auto& block : game().blocks()) blockYs.push_back(block->getPositionY());
    }

    size_t n() const { return blockYs.size(); }
    double nMinus1() const { return static_cast<double>(n()) - 1; }

    // One shot per block: shot k fired at first + k * interval, each meeting its block after
    // its own flight. The last hit, as the schedule saw it (`lastHit`), calls the replacement
    // block 1.0 s later.
    Expected oneShotPerBlock(const char* shotSound, double first, double interval, double emptyReplacement,
                             double lastHit, const std::function<double(float)>& flight) {
        Expected e;
        for (size_t k = 0; k < n(); ++k) {
            const double fired = first + interval * static_cast<double>(k);
            e.shots.push_back(fired);
            e.sounds.push_back({shotSound, fired});
            e.breaks.push_back(fired + flight(blockYs[k]));
        }
        e.replacement = n() > 0 ? lastHit + 1.0 : emptyReplacement;
        return e;
    }

    Expected character4(double lastHit) {
        const engine::Vec2 m = muzzlePoint("CharacterSpecial_4_14.png");
        const float shell = pictureSize("CharacterSpecialEF_4_2.png").height;
        Expected e = oneShotPerBlock("Sound_Ch4_1.wav", 6.978, 0.738, 6.678, lastHit, [&](float blockY) {
            return timeToReach(m.y + 8, shell, 1.2f, blockY);  // anchored at its foot
        });
        e.sounds.push_back({"Sound_Ch4_0.wav", 2.468});
        e.sounds.push_back({"Sound_Ch4_0.wav", 3.958});
        const double flight = n() > 0 ? lastHit - e.shots.back() : 0;
        e.end = n() > 0 ? 9.27 + 0.738 * nMinus1() + flight : 7.97;
        return e;
    }

    Expected character11(double lastHit) {
        const engine::Vec2 m = muzzlePoint("CharacterSpecial_11_9.png");
        const float bullet = pictureSize("CharacterSpecialEF_11_3.png").height;
        Expected e = oneShotPerBlock("Sound_Ch11_0.wav", 4.5, 0.5, 4.9, lastHit, [&](float blockY) {
            return timeToReach(m.y + 28, bullet / 2, 0.8f, blockY);  // centred
        });
        const double flight = n() > 0 ? lastHit - e.shots.back() : 0;
        e.end = n() > 0 ? 6.79 + 0.5 * nMinus1() + flight : 6.19;
        return e;
    }

    Expected character5() {
        Expected e;
        const double firstShot = n() > 0 ? 5.51 + 0.06 * nMinus1() : 0;
        for (size_t i = 0; i < n(); ++i) {
            const double k = static_cast<double>(i);
            e.sounds.push_back({"Sound_Ch5_0.wav", 2.91 + 0.06 * k});  // a ring closes in on each block
            e.sounds.push_back({"Sound_Ch5_1.wav", firstShot + 0.17 * k + 0.03});
            e.breaks.push_back(5.67 + 0.06 * nMinus1() + 0.17 * k);
        }
        e.replacement = n() > 0 ? e.breaks.back() + 1.4 : 4.51;
        e.end = n() > 0 ? 8.36 + 0.23 * nMinus1() : 5.80;
        return e;
    }

    Expected character7() {
        Expected e;
        for (double at : {0.86, 0.96, 1.06, 1.16, 1.26}) e.sounds.push_back({"Sound_Ch7_0.wav", at});
        e.sounds.push_back({"Sound_Ch7_1.wav", 5.30});  // the missile shows and starts to climb
        const float missile = pictureSize("CharacterSpecialEF_7_1.png").height;
        for (float y : blockYs)
            e.sounds.push_back({"Sound_Ch7_2.wav", 5.30 + timeToReach(362, missile, 1.0f, y)});
        if (n() > 0) e.sounds.push_back({"Sound_Ch7_3.wav", 7.80});
        e.breaks.assign(n(), 8.38);
        e.replacement = n() > 0 ? 9.78 : 7.30;
        e.end = n() > 0 ? 11.07 : 8.59;
        return e;
    }

    // `hit`: when the thrown object met the bottom block.
    Expected character9(double hit) {
        Expected e;
        if (n() == 0) {
            e.replacement = 3.2;
            e.end = 4.49;
            return e;
        }
        e.sounds.push_back({"Sound_Ch9_0.wav", 1.9});
        for (size_t i = 0; i < n(); ++i)
            e.sounds.push_back({"Sound_Ch9_1.wav", hit + 0.04 + 0.08 * static_cast<double>(i)});
        const double lastExplosionEnd = hit + 0.24 + 0.08 * nMinus1();
        e.sounds.push_back({"Sound_Ch7_3.wav", lastExplosionEnd + 1.0});
        e.breaks.assign(n(), lastExplosionEnd + 1.58);
        e.replacement = e.breaks.back() + 1.4;
        e.end = 6.41 + 0.08 * nMinus1() + (hit - 1.9);
        return e;
    }

    Expected character12() {
        Expected e;
        if (n() > 0) {
            e.sounds.push_back({"Sound_Ch12_0.wav", 5.07});
            e.sounds.push_back({"Sound_Ch12_1.wav", 5.58});
        }
        e.breaks.assign(n(), 7.62);
        e.replacement = n() > 0 ? 9.02 : 5.06;
        e.end = n() > 0 ? 10.31 : 6.35;
        return e;
    }

    // `breaks`: when the blocks broke, as the break sounds tell.
    Expected expected(const ShotRecord& r, const std::vector<double>& breaks) {
        const double lastHit = breaks.empty() ? 0 : breaks.back();
        Expected e;
        switch (GetParam().character) {
            case 4:
                e = character4(lastHit);
                break;
            case 11:
                e = character11(lastHit);
                break;
            case 5:
                e = character5();
                break;
            case 7:
                e = character7();
                break;
            case 9:
                e = character9(r.shots.empty() ? 0 : r.shots.front().leftAt);
                break;
            default:
                e = character12();
                break;
        }
        e.sounds.push_back({"Sound_Specialp.wav", 0.18});
        return e;
    }

    std::vector<float> blockYs;  // the column at the press, bottom first
};

TEST_P(SpecialTimeline, KeepsItsTimesShotsSoundsAndEarnings) {
    const int character = GetParam().character;
    const int score = game().score();
    const int combo = game().combo();
    const int coins = game().gameCoin();
    int earnedCoins = 0;
    int earnedSp = 0;
    for (size_t i = 0; i < n(); ++i) {
        earnedCoins += coinsOn(i);
        earnedSp += spOn(i);
    }
    std::vector<const CustomBlockSprite*> column;
    for (const auto& block : game().blocks()) column.push_back(block.get());

    const ShotRecord r = runSpecial();
    ASSERT_GE(r.endedAt, 0) << "the special never ended";
    const std::vector<TimedSound> all = soundsSince(r.pressedAt);
    const std::vector<double> breaks = timesOf(all, "Sound_Break.wav");
    const Expected e = expected(r, breaks);

    // Every sound in order and on time; each block breaks once, on time.
    std::vector<TimedSound> own;
    std::copy_if(all.begin(), all.end(), std::back_inserter(own), [](const TimedSound& s) {
        return s.file != "Sound_Break.wav" && s.file != "Sound_BloackStart.wav";
    });
    expectSameTimeline(own, e.sounds);
    ASSERT_EQ(breaks.size(), e.breaks.size());
    for (size_t i = 0; i < breaks.size(); ++i)
        EXPECT_NEAR(breaks[i], e.breaks[i], kTolerance) << "break " << i;
    const std::vector<double> drops = timesOf(all, "Sound_BloackStart.wav");
    ASSERT_EQ(drops.size(), 1u) << "one replacement block";
    EXPECT_NEAR(drops.front(), e.replacement, kTolerance);
    EXPECT_NEAR(r.endedAt, e.replacement + kToEnd, kTolerance);
    EXPECT_NEAR(r.endedAt, e.end, kTolerance);

    // The hit sprites: one named shot per block for 4 and 11, the last one "TANG_END"; one
    // missile that marks every block for 7; one thrown object for 9; none for 5 and 12.
    if (character == 4 || character == 11) {
        ASSERT_EQ(r.shots.size(), n());
        for (size_t k = 0; k < n(); ++k) {
            EXPECT_EQ(r.shots[k].name, k + 1 == n() ? "TANG_END" : "TANG") << "shot " << k;
            EXPECT_NEAR(r.shots[k].firedAt, e.shots[k], kTolerance) << "shot " << k;
            if (character == 11) {
                EXPECT_EQ(r.shots[k].tag, static_cast<int>(k));
            }
        }
    } else if (character == 7) {
        ASSERT_EQ(r.shots.size(), 1u);
        EXPECT_EQ(r.highestShotTag, static_cast<int>(n()));
    } else if (character == 9) {
        ASSERT_EQ(r.shots.size(), n() > 0 ? 1u : 0u);
    } else {
        EXPECT_TRUE(r.shots.empty());
    }

    // A point a block whatever the combo, which stays; the blocks' coins and SP points.
    EXPECT_EQ(game().score(), score + static_cast<int>(n()));
    EXPECT_EQ(UILayer::_scoreText->getString(), std::to_string(game().score()));
    EXPECT_EQ(game().combo(), combo);
    EXPECT_EQ(game().gameCoin(), coins + earnedCoins);
    if (earnedCoins > 0) {
        EXPECT_EQ(UILayer::_coinText->getString(),
                  "\\" + std::to_string(game().startCoin() + game().gameCoin()));
    }
    EXPECT_FLOAT_EQ(UILayer::_specialGage->getPercentage(), static_cast<float>(10 * earnedSp));

    // Back to play: one fresh block at the top with its spikes, no hit sprite left, the
    // column's advance armed again.
    ASSERT_EQ(game().blocks().size(), 1u);
    const CustomBlockSprite& fresh = *game().blocks().front();
    EXPECT_EQ(std::count(column.begin(), column.end(), &fresh), 0);
    EXPECT_FLOAT_EQ(fresh.getPositionX(), w() / 2);
    EXPECT_FLOAT_EQ(fresh.getPositionY(), 1040);
    EXPECT_NE(fresh.getChildByName("Gasi"), nullptr);
    EXPECT_TRUE(game().bullets().empty());
    EXPECT_NE(game().getActionByTag(GamePlayScene::kBlockAdvanceTag), nullptr);

    // Only the play field shakes, and only before a whole column breaks.
    EXPECT_FLOAT_EQ(r.hudDrift, 0);
    if ((character == 7 || character == 9) && n() > 0) {
        EXPECT_GE(r.fieldSwing, 4);
    } else {
        EXPECT_FLOAT_EQ(r.fieldSwing, 0);
    }
    EXPECT_FLOAT_EQ(r.fieldAtEnd.x, 0);
    EXPECT_FLOAT_EQ(r.fieldAtEnd.y, 0);
}

std::vector<Case> allCases() {
    std::vector<Case> out;
    for (int character : {4, 11, 5, 7, 9, 12}) {
        for (size_t blocks : {0u, 1u, 6u}) out.push_back({character, blocks});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Specials, SpecialTimeline, ::testing::ValuesIn(allCases()), caseName);

}  // namespace
