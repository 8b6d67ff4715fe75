// The character's animation states and the callbacks that bring it back to standing.

#include <gtest/gtest.h>

#include <set>

#include "engine/data/Plist.h"
#include "engine/scene/Sprite.h"
#include "tests/game/GameFixture.h"

namespace {

// The tests drive the scene through touches or direct calls to setCharacterAnimationAction, then
// look at the state and the picture on either side of an expected moment. Checks one frame before
// and one frame after pin a change down without depending on which frame it lands in.
class Character : public GameTest {
protected:
    engine::Sprite& sprite() { return *game().characterSprite(); }
    double attackTime() { return characterInt("Attack_ImageCount") * characterFloat("Attack_AnimationTime"); }
    double standingLoop() {
        return characterInt("Normal_ImageCount") * characterFloat("Normal_AnimationTime") + 0.01;
    }
    bool hasEffect() {
        for (const auto& child : sprite().getChildren()) {
            if (child->pictureName().rfind("CharacterNormal_Effect_", 0) == 0) return true;
        }
        return false;
    }
};

TEST_F(Character, AttackPlaysOnceThenStandsAgain) {
    play();
    ASSERT_GT(attackTime(), 0);
    fire();
    // The clock is read after fire() has returned, so one frame is taken off to measure the attack
    // from the start of the touch.
    const double touched = h.time() - kFrame;
    EXPECT_EQ(game().characterState(), GamePlayScene::Attacking);
    runUntilTime(touched + attackTime() - kFrame);
    EXPECT_EQ(game().characterState(), GamePlayScene::Attacking);
    EXPECT_EQ(sprite().pictureName().rfind("CharacterAttack_0_", 0), 0u);
    runUntilTime(touched + attackTime() + kFrame);
    EXPECT_TRUE(standing());
    EXPECT_EQ(sprite().pictureName().rfind("CharacterNormal_0_", 0), 0u);
}

TEST_F(Character, AStunCutsTheAttackAndItsEndCallbackNeverRuns) {
    play();
    game().blocks().front()->setCapsuleColorNumber(game().nowBulletNumber());  // the shot breaks, no miss
    fire();
    const double stunned = h.time();
    game().setCharacterAnimationAction(GamePlayScene::Stunned);
    // The wait goes past the moment at which the cut attack would have ended. Had its end callback
    // survived, the character would be standing here instead of stunned.
    runUntilTime(stunned + attackTime() + 0.1);
    EXPECT_EQ(game().characterState(), GamePlayScene::Stunned);
    EXPECT_EQ(sprite().pictureName(), "CharacterStern_0.png");
    runUntilTime(stunned + 1.2 + kFrame);
    EXPECT_TRUE(standing());
}

TEST_F(Character, ASecondStunRestartsTheStun) {
    play();
    game().setCharacterAnimationAction(GamePlayScene::Stunned);
    // The second stun comes halfway through the first. If the first one's timer were still alive
    // it would end 0.6 s after the second call, and the check just before 1.2 s would find the
    // character standing.
    runFor(0.6);
    const double second = h.time();
    game().setCharacterAnimationAction(GamePlayScene::Stunned);
    EXPECT_EQ(sprite().getChildrenCount(), 1u);  // the first stars went with the first stun
    runUntilTime(second + 1.2 - kFrame);
    EXPECT_EQ(game().characterState(), GamePlayScene::Stunned);
    runUntilTime(second + 1.2 + kFrame);
    EXPECT_TRUE(standing());
}

TEST_F(Character, TheStandingEffectComesEvery4To11Loops) {
    std::set<int> firstLoops;
    // Each round builds its own harness and differs from the others only in its clock, so a spread
    // in the loop counts comes from that alone.
    for (int seed = 0; seed < 40; ++seed) {
        GameHarness g;
        g.setPlayedBefore();
        g.setClock(1'800'000'000 + seed);
        g.startGame(0);
        GamePlayScene& scene = *g.game();
        const engine::ValueMap* data = InfoData::characterData(0);
        ASSERT_NE(data, nullptr);
        const double loop = GameData::field(*data, "Normal_ImageCount").asInt() *
                                GameData::field(*data, "Normal_AnimationTime").asDouble() +
                            0.01;
        ASSERT_GT(loop, 0.01);
        const auto effectShown = [&] {
            for (const auto& child : scene.characterSprite()->getChildren()) {
                if (child->pictureName().rfind("CharacterNormal_Effect_", 0) == 0) return true;
            }
            return false;
        };
        const double start = g.time();
        // The limit is one loop beyond the latest allowed, so an effect that comes slightly late
        // still reaches the range check below and is reported with its count.
        ASSERT_TRUE(g.runUntil(effectShown, 12 * loop)) << seed;
        const double loops = (g.time() - start) / loop;
        EXPECT_GE(loops, 4 - 0.05) << seed;
        EXPECT_LE(loops, 11 + 0.05) << seed;
        // Rounding removes the frame error: 4.03 loops passes the range check and is stored as 4.
        // Eight counts from 4 to 11 are possible, and forty rounds must show at least five of
        // them.
        firstLoops.insert(static_cast<int>(std::lround(loops)));
    }
    EXPECT_GE(firstLoops.size(), 5u);  // the count is drawn, not fixed
}

TEST_F(Character, ADoubleShooterFiresFromBothGunsAndStaysFlippedUntilItStands) {
    int doubler = -1;
    // The first character with a double attack is taken. A null record makes the loop start a game
    // to load the data and ask again; a number that still has no record is passed over.
    for (int n = 0; n < 15 && doubler < 0; ++n) {
        const engine::ValueMap* data = InfoData::characterData(n);
        if (!data) {
            h.startGame(0);  // loads the game data
            data = InfoData::characterData(n);
        }
        if (data && GameData::field(*data, "isDouble_Attack").asBool()) doubler = n;
    }
    if (doubler < 0) GTEST_SKIP() << "no character has a double shot";
    // The search may have left a game of character 0 running, so the program starts afresh before
    // the double shooter plays.
    h.restartProgram();
    h.setPlayedBefore();
    play(doubler);
    const engine::Vec2 point =
        engine::pointFromString(GameData::field(characterData(), "BulletPoint").asString());
    const float cw = sprite().getContentSize().width;
    std::set<bool> sides;
    for (int shot = 0; shot < 16; ++shot) {
        // Standing clears the flip left by the previous shot, so the side seen after the callback
        // was chosen by this shot alone.
        game().setCharacterAnimationAction(GamePlayScene::Standing);
        ASSERT_FALSE(sprite().isFlippedX());
        game().attackBulletAction_CallFunc_0();
        const bool flipped = sprite().isFlippedX();
        sides.insert(flipped);
        // The bullet point is measured from the picture's left edge, and a flip mirrors it about
        // the centre. With a width of 100 and a point at 70, the shot starts 20 right of the
        // centre unflipped and 20 left of it flipped.
        const float x = flipped ? w() / 2 + cw / 2 - point.x : w() / 2 - cw / 2 + point.x;
        EXPECT_FLOAT_EQ(game().bullets().back()->getPositionX(), x) << shot;
    }
    EXPECT_EQ(sides, (std::set<bool>{false, true}));
    // The direct calls leave bullets flying. They must be gone first, because the loop below takes
    // a non-empty bullet list as the sign that its own shot has left.
    ASSERT_TRUE(runUntil([&] { return game().bullets().empty(); }, 3));

    // A real shot from the other gun stays flipped for the whole attack.
    for (int shot = 0; shot < 30; ++shot) {
        ASSERT_TRUE(runUntil([&] { return standing() && !game().blocks().empty(); }, 4));
        // A matching colour avoids a miss, whose stun would cut the attack short. Shots from the
        // unflipped side prove nothing here and are repeated, up to thirty times in all.
        game().blocks().front()->setCapsuleColorNumber(game().nowBulletNumber());
        fire();
        ASSERT_TRUE(runUntil([&] { return !game().bullets().empty(); }, 2));
        if (!sprite().isFlippedX()) continue;
        while (game().characterState() == GamePlayScene::Attacking) {
            EXPECT_TRUE(sprite().isFlippedX());
            h.frames(1);
        }
        EXPECT_TRUE(standing());
        EXPECT_FALSE(sprite().isFlippedX());
        return;
    }
    ADD_FAILURE() << "no shot came from the other gun";
}

}  // namespace
