// Only the soldier in play keeps its pictures; the ones play shows later are read ahead.

#include <gtest/gtest.h>

#include "engine/Stage.h"
#include "engine/data/Assets.h"
#include "engine/scene/TextureCache.h"
#include "game/gameplay/SoldierPictures.h"
#include "tests/game/GameFixture.h"

namespace {

TEST(SoldierPictures, TellWhichSoldierAPictureIsOf) {
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"CharacterRun_3_0.png", 3},
        {"CharacterSpecialEF_12_Body.png", 12},
        {"CharacterStern_7.png", 7},
        {"CharacterLayer_Ch_14_Action_2.png", 14},
        {"CharacterLayer_ChCopy_0.png", 0},
        // Shared by every soldier, or not a soldier's at all.
        {"CharacterNormal_Effect_0.png", std::nullopt},
        {"CharacterAttack_Effect_4.png", std::nullopt},
        {"CharacterLayer_CharactersText.png", std::nullopt},
        {"CharacterLayer_PlayButton.png", std::nullopt},
        {"GP_Wall_1_2.png", std::nullopt},
        {"CharacterRun_x3_0.png", std::nullopt},
        {"CharacterRun_3", std::nullopt},
    };
    for (const auto& [name, soldier] : cases) EXPECT_EQ(soldierOfPicture(name), soldier) << name;
}

class SoldierPicturesGame : public GameTest {};

// A game of soldier 3 after one of soldier 1: soldier 1's pictures go, soldier 3's special
// is in the cache before its first use, and play goes on with what was read ahead.
TEST_F(SoldierPicturesGame, AGameKeepsOnlyItsSoldierAndReadsItsSpecialAhead) {
    engine::TextureCache& cache = h.stage().textures();
    play(1);
    runFor(1);
    EXPECT_TRUE(cache.has("CharacterRun_1_0.png"));
    EXPECT_TRUE(cache.has("CharacterSpecial_1_0.png"));

    play(3);
    runFor(1);
    EXPECT_EQ(cache.queued(), 0u);
    for (const std::string& name : h.stage().assets().namesStartingWith("Character")) {
        if (soldierOfPicture(name) == 1) {
            EXPECT_FALSE(cache.has(name)) << name;
        }
    }
    const auto special = h.stage().assets().namesStartingWith("CharacterSpecial_3_");
    ASSERT_FALSE(special.empty());
    for (const std::string& name : special) EXPECT_TRUE(cache.has(name)) << name;
    EXPECT_TRUE(cache.has("CharacterRun_3_0.png"));
    EXPECT_TRUE(breakBottomBlock());
}

}  // namespace
