// The booster run: bought on the HUD's offer, the character fires its shots by itself at the
// tier's rhythm, each shot breaks the one block waiting for it, and the column starts again.

#include <cmath>
#include <set>

#include "engine/scene/ColorLayer.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "game/hud/UILayer.h"
#include "tests/game/GameFixture.h"

namespace {

struct TierTiming {
    int best;  // a stored best score that earns the tier
    int tier;
    int count;
    double pause, flight, speed;
};

constexpr TierTiming kTierTimings[] = {
    {60, 0, 50, 0.09, 0.4, 1.5},
    {200, 1, 120, 0.05, 0.3, 1.4},
    {400, 2, 300, 0.03, 0.24, 1.2},
    {600, 3, 500, 0.02, 0.1, 1.1},
};

// Bullets on the play field (booster shots never enter the scene's bullet list).
std::vector<engine::Node*> shotsInFlight(GamePlayScene& game) {
    std::vector<engine::Node*> out;
    for (const auto& child : game.gameLayer()->getChildren()) {
        if (child->getLocalZOrder() == 3 && child->typeName() == "Sprite") out.push_back(child.get());
    }
    return out;
}

}  // namespace

class Booster : public GameTest {
protected:
    // A game whose countdown offers the booster of `best`'s tier, bought as soon as it opens.
    void buyBooster(int best, int character = 0) {
        h.setStore("Best_Score", best);
        h.setStore("GameCoin", 100);
        h.startGame(character);
        ASSERT_TRUE(
            runUntil([] { return !UILayer::_boostMenus.empty() && UILayer::_boostMenus[0]->isEnabled(); }));
        const engine::Vec2 at = GameHarness::worldCenter(UILayer::_boostMenus[0]->getChildByTag(2));
        h.tap(at.x, at.y);
        ASSERT_TRUE(UILayer::_isBoost);
        ASSERT_TRUE(runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kBoosterRun; }, 2));
        started = h.time();
    }

    double frameTime(const TierTiming& t) {
        return characterFloat("Attack_AnimationTime") / characterInt("Attack_ImageCount") * 1.2 * t.speed;
    }

    std::vector<double> shotTimes() {
        std::vector<double> out;
        for (const auto& s : h.sounds("Sound_Shoot.wav")) out.push_back(s.time);
        return out;
    }

    double started = 0;
};

TEST_F(Booster, FiftyShotsScoreFiftyEachFindingABlockOfItsColourThenTheColumnStartsAgain) {
    buyBooster(60);
    GamePlayScene& g = game();
    ASSERT_EQ(g.blocks().size(), 1u);
    const int waiting = g.blocks().front()->getCapsuleColorNumber();
    ASSERT_EQ(g.boosterOrder().size(), 50u);
    EXPECT_EQ(g.boosterOrder().front(), waiting);
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackPausesBooster);
    EXPECT_EQ(h.sounds("Sound_GatherGage.wav").size(), 1u);
    EXPECT_EQ(g.characterSprite()->pictureName(), "CharacterBooster_0_0.png");

    const std::vector<int> order = g.boosterOrder();
    bool firstShotChecked = false;
    double lastArrival = 0;
    // Until the last shot lands: every block in place has the colour of the shot meant for it,
    // and there is never more than the one block.
    while (g.score() < 50) {
        h.frames(1);
        ASSERT_LT(h.time() - started, 30) << "the run did not end";
        ASSERT_LE(g.blocks().size(), 1u);
        if (!g.blocks().empty() && g.score() < 50) {
            ASSERT_EQ(g.blocks().front()->getCapsuleColorNumber(), order[static_cast<size_t>(g.score())]);
        }
        if (!firstShotChecked && !shotTimes().empty()) {
            const auto shots = shotsInFlight(g);
            ASSERT_EQ(shots.size(), 1u);
            EXPECT_EQ(shots[0]->getTag(), waiting);
            EXPECT_TRUE(g.bullets().empty());  // the hit test never sees a booster shot
            firstShotChecked = true;
        }
        lastArrival = h.time();
    }
    EXPECT_TRUE(firstShotChecked);
    EXPECT_EQ(shotTimes().size(), 50u);
    EXPECT_EQ(g.combo(), 0);
    EXPECT_EQ(g.gameCoin(), 0);
    EXPECT_EQ(UILayer::_scoreText->getString(), "50");

    // The column restarts with one block, the short settle and no mark.
    ASSERT_EQ(g.blocks().size(), 1u);
    EXPECT_TRUE(g.boosterOrder().empty());
    EXPECT_TRUE(g.boosterEffectLayers().empty());
    EXPECT_EQ(g.boosterSprite(), nullptr);
    for (const auto& child : g.gameLayer()->getChildren())
        EXPECT_NE(child->getLocalZOrder(), 4) << "an effect was left";
    EXPECT_TRUE(standing());
    EXPECT_EQ(h.findByPicture("GP_Mark_3.png"), nullptr);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kBoosterRun);

    // The drop (0.2 s wait, 1.09 s fall and bounce, 0.8 s settle), then the 4.8 s countdown.
    ASSERT_TRUE(runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kPlaying; }, 10));
    EXPECT_NEAR(h.time() - lastArrival, 0.2 + 1.09 + 0.8 + 4.8, kTolerance);
    EXPECT_EQ(g.score(), 50);
    EXPECT_EQ(g.blocks().size(), 1u);
    EXPECT_FLOAT_EQ(g.blockInterval(), 0.8f);            // the pace of score 50
    EXPECT_FALSE(UILayer::_boostMenus[0]->isEnabled());  // no second offer
    EXPECT_EQ(UILayer::_boosterView->getPositionX(),
              UILayer::_uiWinSize.width + UILayer::_boosterView->getContentSize().width);
}

TEST_F(Booster, EachTierFiresAtItsOwnRhythmWhileEarlierShotsStillFly) {
    for (const TierTiming& t : kTierTimings) {
        SCOPED_TRACE(t.tier);
        h.restartProgram();
        h.setPlayedBefore();
        buyBooster(t.best);
        ASSERT_EQ(UILayer::_boostKey, t.tier);
        ASSERT_EQ(game().boosterOrder().size(), static_cast<size_t>(t.count));

        // Shots (by their sound) and arrivals (each breaks the block in place: one point).
        const double period = t.pause + 2 * frameTime(t);
        std::vector<double> arrivals;
        size_t mostInFlight = 0;
        int score = 0;
        while (arrivals.size() < 6) {
            h.frames(1);
            ASSERT_LT(h.time() - started, 5);
            mostInFlight = std::max(mostInFlight, shotsInFlight(game()).size());
            if (game().score() != score) {
                EXPECT_EQ(game().score(), score + 1);
                score = game().score();
                arrivals.push_back(h.time());
            }
        }
        const auto shots = shotTimes();
        ASSERT_GE(shots.size(), arrivals.size());
        EXPECT_NEAR(shots[0] - started, 1.0 + period, kTolerance);
        for (size_t i = 1; i < shots.size(); ++i)
            EXPECT_NEAR(shots[i] - shots[i - 1], period, kTolerance) << i;
        for (size_t i = 0; i < arrivals.size(); ++i)
            EXPECT_NEAR(arrivals[i] - shots[i], t.flight, kTolerance) << i;
        // The next shot leaves without waiting for the last to land.
        EXPECT_GE(mostInFlight, static_cast<size_t>(std::floor(t.flight / period)));
        EXPECT_GE(mostInFlight, 2u);
    }
}

TEST_F(Booster, ADoubleAttackFiresFromBothGunsAtRandom) {
    buyBooster(60, 11);
    ASSERT_TRUE(GameData::field(characterData(), "isDouble_Attack").asBool());
    const float centre = w() / 2;

    std::set<engine::Node*> seen;
    std::vector<float> plainGun, otherGun;  // start x of the unflipped and the flipped shots
    while (seen.size() < 30) {
        h.frames(1);
        ASSERT_LT(h.time() - started, 20);
        for (engine::Node* shot : shotsInFlight(game())) {
            if (!seen.insert(shot).second) continue;
            (game().characterSprite()->isFlippedX() ? otherGun : plainGun).push_back(shot->getPositionX());
        }
    }
    ASSERT_FALSE(plainGun.empty());
    ASSERT_FALSE(otherGun.empty());
    // A shot has moved by under a unit sideways when first seen; the guns mirror each other.
    for (float x : plainGun) EXPECT_NEAR(x, plainGun.front(), 2);
    for (float x : otherGun) EXPECT_NEAR(x - centre, centre - plainGun.front(), 2);
}

TEST_F(Booster, RaysGatherThenFlickerAndThePulseBeatsOnceTheShotsBegin) {
    buyBooster(60);
    GamePlayScene& g = game();
    const auto& rays = g.boosterEffectLayers();
    ASSERT_EQ(rays.size(), 16u);
    for (size_t i = 0; i < rays.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::ColorLayer& ray = *rays[i];
        EXPECT_EQ(ray.getParent(), g.gameLayer());
        EXPECT_EQ(ray.getLocalZOrder(), 4);
        EXPECT_FLOAT_EQ(ray.getContentSize().width, i % 2 == 0 ? 16 : 12);
        EXPECT_FLOAT_EQ(ray.getRotation(), 22.5f * static_cast<float>(i));
        // The bottom centre is the pivot; the lower-left corner sits on the centre line.
        EXPECT_FLOAT_EQ(ray.getPositionX() - ray.getContentSize().width / 2, w() / 2);
        EXPECT_FLOAT_EQ(ray.getPositionY(), 360);
    }
    ASSERT_NE(g.boosterSprite(), nullptr);
    EXPECT_EQ(g.boosterSprite()->getScale(), 0);

    runUntilTime(started + 0.6 + kFrame);
    for (size_t i = 0; i < rays.size(); ++i) {
        const engine::Node& tip = *rays[i]->getChildren().front();
        EXPECT_EQ(tip.getOpacity(), i % 2 == 0 ? 200 : 160);
        EXPECT_FLOAT_EQ(rays[i]->getScaleX(), 0.2f);
        EXPECT_FLOAT_EQ(rays[i]->getScaleY(), 0);
    }
    EXPECT_EQ(g.boosterSprite()->getScale(), 0);  // the pulse waits for the first second

    runUntilTime(started + 1.02 + 2 * kFrame);
    for (const auto& ray : rays) {
        const engine::Node& tip = *ray->getChildren().front();
        EXPECT_EQ(tip.getColor(), (engine::Color3B{252, 241, 0}));
        EXPECT_EQ(tip.getOpacity(), 120);
        EXPECT_FLOAT_EQ(tip.getPositionY(), 960);
        EXPECT_GT(ray->getScaleY(), 0);  // flickering
    }
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
        h.frames(1);
        largest = std::max(largest, g.boosterSprite()->getScale());
        EXPECT_LE(g.boosterSprite()->getScale(), 26.0f);
    }
    EXPECT_GT(largest, 13.0f);
}

TEST_F(Booster, PlayTouchesDoNothingDuringTheRunAndBackPausesIt) {
    buyBooster(60);
    runFor(1.5);
    fire();
    reload();
    EXPECT_TRUE(game().bullets().empty());
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kBoosterRun);

    h.back();
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPaused);
    const int pausedAt = game().score();
    runFor(2);
    EXPECT_EQ(game().score(), pausedAt);
    h.back();
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kBoosterRun);
    EXPECT_TRUE(runUntil([&] { return game().score() == 50; }, 20));
    EXPECT_TRUE(runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kPlaying; }, 10));
}
