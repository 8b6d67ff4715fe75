// The magazine: the per-game colour cycle, the reload and its slides, and what the scene
// is told.

#include <set>

#include "engine/scene/Sprite.h"
#include "game/gameplay/GamePlayScene.h"
#include "tests/game/HudFixture.h"

namespace {

// A picture's tag is its colour number, so this reads the queue as colours, in order from the next
// one to be loaded.
std::vector<int> tags(const std::vector<engine::Ref<engine::Sprite>>& pictures) {
    std::vector<int> out;
    for (const auto& p : pictures) out.push_back(p->getTag());
    return out;
}

std::vector<float> ys(const std::vector<engine::Ref<engine::Sprite>>& pictures) {
    std::vector<float> out;
    for (const auto& p : pictures) out.push_back(p->getPositionY());
    return out;
}

// Returns a reference to the live array, which a new build overwrites. To keep an order across
// builds, copy it.
const std::array<int, 4>& cycle() {
    return UILayer::_tanRanNems;
}

// The queue after k reloads: the next four colours of the cycle.
std::vector<int> queueAfter(int reloads) {
    std::vector<int> out;
    // After 3 reloads the indices are 3, 0, 1 and 2: the remainder wraps the queue round to the
    // start of the cycle.
    for (int i = 0; i < 4; ++i) out.push_back(cycle()[static_cast<size_t>((reloads + i) % 4)]);
    return out;
}

// Resting heights of the four queued pictures, 11 apart, with the next colour to be loaded at 0.
const std::vector<float> kQueueRest{0, 11, 22, 33};

}  // namespace

using HudMagazine = HudTest;

TEST_F(HudMagazine, EachGameDrawsAPermutationAndEveryOrderOccurs) {
    std::set<std::array<int, 4>> orders;
    // Four colours have 4! = 24 orders. The loop ends as soon as all have turned up, and the cap
    // of 400 games stops it if some never do.
    for (int game = 0; game < 400 && orders.size() < 24; ++game) {
        h.setClock(1'800'000'000 + game);  // the HUD seeds with the clock's second
        buildHud();
        // A copy is sorted, because the unsorted order is needed for the set below.
        std::array<int, 4> sorted = cycle();
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::array<int, 4>{0, 1, 2, 3}));
        orders.insert(cycle());
    }
    EXPECT_EQ(orders.size(), 24u);

    // Built in the same second, two HUDs draw the same order.
    h.setClock(1'800'000'123);
    buildHud();
    // Plain auto makes a copy here. With auto& this would refer to the live array, and the
    // comparison after the next build would pass whatever was drawn.
    const auto first = cycle();
    buildHud();
    EXPECT_EQ(cycle(), first);
}

TEST_F(HudMagazine, AGameStartsWithTheLastColourLoadedAndTheWholeCycleQueued) {
    // -1 means that no reload has happened yet; the first one brings the index to 0.
    EXPECT_EQ(UILayer::_tanCountCheck, -1);
    EXPECT_EQ(tags(UILayer::_gunBlocks), queueAfter(0));
    EXPECT_EQ(ys(UILayer::_gunBlocks), kQueueRest);
    ASSERT_EQ(UILayer::_gunBlock.size(), 1u);
    // Starting with the last colour loaded means the first reload takes cycle index 0 and the
    // loaded colours go round without a repeat.
    EXPECT_EQ(UILayer::_gunBlock[0]->getTag(), cycle()[3]);
    EXPECT_EQ(UILayer::_gunBlock[0]->pictureName(), "GP_GunBicType_" + std::to_string(cycle()[3]) + ".png");
    for (const auto& picture : UILayer::_gunBlocks)
        EXPECT_EQ(picture->pictureName(), "GP_GunSmallType_" + std::to_string(picture->getTag()) + ".png");
}

TEST_F(HudMagazine, ReloadsRunThroughTheCycleAndTellTheSceneEachColour) {
    // Nine reloads go twice through the cycle and one step on, so the wrap is crossed twice:
    // reloads 1, 5 and 9 load index 0.
    for (int reload = 1; reload <= 9; ++reload) {
        SCOPED_TRACE(reload);
        UILayer::gunBlockChangeAction();
        const int loaded = cycle()[static_cast<size_t>((reload - 1) % 4)];
        EXPECT_EQ(UILayer::_tanCountCheck, (reload - 1) % 4);
        ASSERT_EQ(d.count("bullet"), static_cast<size_t>(reload));
        EXPECT_EQ(d.calls.back().a, loaded);

        // The slide lasts 0.08 s. The scene hears of the colour at once, but the layout is
        // compared only after the pictures have come to rest.
        runFor(0.08 + kFrame);
        EXPECT_EQ(tags(UILayer::_gunBlocks), queueAfter(reload));
        EXPECT_EQ(ys(UILayer::_gunBlocks), kQueueRest);
        ASSERT_EQ(UILayer::_gunBlock.size(), 1u);
        EXPECT_EQ(UILayer::_gunBlock[0]->getTag(), loaded);
        EXPECT_FLOAT_EQ(UILayer::_gunBlock[0]->getPositionY(), 0);
        // The pictures that slid out are gone from the windows.
        EXPECT_EQ(UILayer::_gunViewScLy_A->getChildrenCount(), 4u);
        EXPECT_EQ(UILayer::_gunViewScLy_B->getChildrenCount(), 1u);
    }
    EXPECT_EQ(h.sounds("Sound_CapsuleChange.wav").size(), 9u);
}

TEST_F(HudMagazine, ReloadsFasterThanTheSlideStillEndInTheRestingLayout) {
    for (int i = 0; i < 6; ++i) {
        UILayer::gunBlockChangeAction();
        // The lists must have their final sizes even in mid-slide, since the next reload starts
        // from them before the pictures have settled.
        EXPECT_EQ(UILayer::_gunBlocks.size(), 4u);
        EXPECT_EQ(UILayer::_gunBlock.size(), 1u);
        h.frames(1);
    }
    EXPECT_EQ(d.count("bullet"), 6u);
    // The sixth reload loads index (6 - 1) % 4 = 1.
    EXPECT_EQ(d.calls.back().a, cycle()[1]);

    runFor(0.08 + kFrame);
    EXPECT_EQ(tags(UILayer::_gunBlocks), queueAfter(6));
    EXPECT_EQ(ys(UILayer::_gunBlocks), kQueueRest);
    EXPECT_FLOAT_EQ(UILayer::_gunBlock[0]->getPositionY(), 0);
    EXPECT_EQ(UILayer::_gunViewScLy_A->getChildrenCount(), 4u);
    EXPECT_EQ(UILayer::_gunViewScLy_B->getChildrenCount(), 1u);
}

TEST_F(HudMagazine, ReloadIsSilentWithEffectsOff) {
    // The setting is changed after the HUD was built, so the reload must follow its present value.
    // The scene is still told the colour, as play depends on it.
    h.setStore("SetSound_SFX", false);
    UILayer::gunBlockChangeAction();
    EXPECT_TRUE(h.sounds("Sound_CapsuleChange.wav").empty());
    EXPECT_EQ(d.count("bullet"), 1u);
}

TEST_F(HudMagazine, TheViewSlidesInFromTheLeftWhenPlayStarts) {
    const float width = UILayer::_gunTypeViewB->getContentSize().width;
    EXPECT_FLOAT_EQ(UILayer::_gunTypeViewB->getPositionX(), -4 * width);

    const double t0 = startSequence();
    // The slide runs from 0.3 s to 0.7 s into the sequence, and the view must not move before
    // that.
    runUntilTime(t0 + 0.3 - kFrame);
    EXPECT_FLOAT_EQ(UILayer::_gunTypeViewB->getPositionX(), -4 * width);
    runUntilTime(t0 + 0.7 + kFrame);
    EXPECT_EQ(UILayer::_gunTypeViewB->getPosition(), (engine::Vec2{0, 352}));
}

// In a real game: the scene's loaded colour starts as the magazine's and follows reloads.
TEST(HudMagazineInGame, TheSceneLoadsWhatTheMagazineShows) {
    GameHarness h;
    h.setPlayedBefore();
    h.startPlaying();
    GamePlayScene* game = h.game();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPlaying);
    EXPECT_EQ(game->nowBulletNumber(), UILayer::_gunBlock[0]->getTag());
    EXPECT_EQ(game->nowBulletNumber(), UILayer::_tanRanNems[3]);

    h.tap(100, 500);  // left half: reload
    // The first reload loads cycle index 0. The scene and the magazine must both hold that colour,
    // or the player would fire something other than what is shown.
    EXPECT_EQ(game->nowBulletNumber(), UILayer::_tanRanNems[0]);
    EXPECT_EQ(UILayer::_gunBlock.back()->getTag(), UILayer::_tanRanNems[0]);
}
