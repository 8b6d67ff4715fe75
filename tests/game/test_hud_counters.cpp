// The HUD frame: its inert state after the build, the score and coin counters with their
// scaling, the coin ghost, and the pause button.

#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "tests/game/HudFixture.h"

namespace {

// A ghost is known by its type and its coin font picture; the real coin text matches both and is
// left out by pointer. The pointers are only good until the ghosts are removed, so the list is
// fetched again after time has run.
std::vector<engine::BitmapLabel*> coinGhosts() {
    std::vector<engine::BitmapLabel*> out;
    for (const auto& child : UILayer::_playLy->getChildren()) {
        auto* label = dynamic_cast<engine::BitmapLabel*>(child.get());
        if (label && label != UILayer::_coinText && label->pictureName() == "Kestrel_Dot_Font.fnt")
            out.push_back(label);
    }
    return out;
}

}  // namespace

using HudCounters = HudTest;

TEST_F(HudCounters, AfterTheBuildTheHudIsHiddenAndItsButtonsDoNothing) {
    EXPECT_FALSE(UILayer::_playLy->isVisible());
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (engine::Node* overlay :
         {static_cast<engine::Node*>(UILayer::_continueLy), static_cast<engine::Node*>(UILayer::_gameoverLy),
          static_cast<engine::Node*>(UILayer::_pauseLy), static_cast<engine::Node*>(UILayer::_waitLy)})
        EXPECT_FALSE(overlay->isVisible());
    // These are transparent in their own right, apart from the hidden layer, so showing the layer
    // does not reveal them before the start sequence fades them in.
    EXPECT_EQ(UILayer::_coinText->getOpacity(), 0);
    EXPECT_EQ(UILayer::_scoreText->getOpacity(), 0);
    EXPECT_EQ(UILayer::_pauseBt->getOpacity(), 0);

    // Even shown, the pause button stays disabled until the start sequence enables it.
    UILayer::_playLy->setVisible(true);
    h.tap(GameHarness::worldCenter(UILayer::_pauseBt).x, GameHarness::worldCenter(UILayer::_pauseBt).y);
    EXPECT_EQ(d.count("pause"), 0u);
}

TEST_F(HudCounters, CoinTextShowsTheStoredBalanceBehindTheCoinGlyph) {
    // The balance is read during the build, so the HUD is built again after the store changes. The
    // expected text starts with one backslash, the character that draws the coin.
    h.setStore("GameCoin", 1234);
    buildHud();
    EXPECT_EQ(UILayer::_coinText->getString(), "\\1234");
    EXPECT_FLOAT_EQ(UILayer::_coinText->getScale(), 0.7f);
}

TEST_F(HudCounters, ScoreScaleShrinksWithItsLengthAndTheOutlineOnlyGrows) {
    struct Case {
        int score;
        float scale;
        int outline;
    };
    // In growing order: the outline is set at 5, 7, 8 and 9 characters and kept in between.
    const std::vector<Case> cases{
        {0, 1.0f, 2},         {9, 1.0f, 2},          {10, 0.9f, 2},          {100, 0.65f, 2},
        {1000, 0.5f, 2},      {10000, 0.4f, 5},      {100000, 0.3f, 5},      {1000000, 0.25f, 6},
        {10000000, 0.24f, 8}, {100000000, 0.21f, 9}, {1000000000, 0.21f, 9},
    };
    // One HUD serves all cases, so the outline carries over: 10000 has 5 characters and sets it to
    // 5, 100000 has 6 and leaves it there, and 1000000 has 7 and raises it to 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        UILayer::setScoreChange(c.score);
        EXPECT_EQ(UILayer::_scoreText->getString(), std::to_string(c.score));
        EXPECT_FLOAT_EQ(UILayer::_scoreText->getScale(), c.scale);
        EXPECT_EQ(UILayer::_scoreText->getOutlineWidth(), c.outline);
    }
}

TEST_F(HudCounters, CoinScaleKeepsFiveDigitsAtFullSizeAndShrinksBeyond) {
    struct Case {
        int coins;
        float scale;
    };
    // Each digit past the fifth takes 0.09 off the scale: six digits give 0.7 - 0.09 = 0.61 and
    // seven give 0.52.
    const std::vector<Case> cases{{0, 0.7f}, {12345, 0.7f}, {123456, 0.61f}, {1234567, 0.52f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        UILayer::setCoinChange(c.coins);
        EXPECT_EQ(UILayer::_coinText->getString(), "\\" + std::to_string(c.coins));
        EXPECT_NEAR(UILayer::_coinText->getScale(), c.scale, 1e-5);
        EXPECT_NEAR(UILayer::getCoinFontScale(), c.scale, 1e-5);
    }
}

TEST_F(HudCounters, EveryCoinChangeSpawnsOneGhostThatIsGoneAfterAFifthOfASecond) {
    UILayer::setCoinChange(7);
    UILayer::setCoinChange(7);  // the same value still pulses
    auto ghosts = coinGhosts();
    ASSERT_EQ(ghosts.size(), 2u);
    for (engine::BitmapLabel* ghost : ghosts) {
        EXPECT_EQ(ghost->getString(), "\\7");
        EXPECT_FLOAT_EQ(ghost->getScale(), UILayer::_coinText->getScale());
        // Centred on the right-anchored coin text.
        EXPECT_NEAR(ghost->getPositionX(), UILayer::_coinText->getBoundingBox().midX(), 0.5);
        EXPECT_NEAR(ghost->getPositionY(), UILayer::_coinText->getBoundingBox().midY(), 0.5);
    }

    // The two checks stand one frame before and one frame after 0.2 s, which pins the ghosts'
    // lifetime from both sides.
    runFor(0.2 - kFrame);
    EXPECT_EQ(coinGhosts().size(), 2u);
    runFor(2 * kFrame);
    EXPECT_TRUE(coinGhosts().empty());
}

TEST_F(HudCounters, PauseButtonWorksOnceTheStartSequenceHasFadedItIn) {
    const double t0 = startSequence();
    const engine::Vec2 at = GameHarness::worldCenter(UILayer::_pauseBt);

    // At 0.3 s the button is still fading in and must ignore the tap. It goes live at 0.4 s,
    // together with the change of what Back does.
    runUntilTime(t0 + 0.3);
    h.tap(at.x, at.y);
    EXPECT_EQ(d.count("pause"), 0u);

    runUntilTime(t0 + 0.4 + kFrame);
    const auto keys = d.of("backKey");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].a, 5);  // Back now pauses too
    EXPECT_NEAR(keys[0].time - t0, 0.4, kTolerance);

    // Clears the sounds played so far, so that the list below holds only what the press itself
    // plays.
    h.audio().clear();
    h.tap(at.x, at.y);
    EXPECT_EQ(d.count("pause"), 1u);
    EXPECT_EQ(h.effectNames(), std::vector<std::string>{"Sound_Button.wav"});
}

TEST_F(HudCounters, DeathDisablesTheButtonsAndBanksTheGamesCoins) {
    startSequence();
    runFor(4.8 + kFrame);
    // The gauge is filled, and play has begun, so that both buttons would take a tap. Only the
    // death call that follows can then be the reason that neither answers.
    UILayer::setSpecialGageAction(100);
    runFor(0.3);

    UILayer::onGameOverStartActionA();
    for (engine::Button* button : {UILayer::_pauseBt, UILayer::_specialButton}) {
        const engine::Vec2 at = GameHarness::worldCenter(button);
        h.tap(at.x, at.y);
    }
    EXPECT_EQ(d.count("pause"), 0u);
    EXPECT_EQ(d.count("special"), 0u);

    const int writes = h.store().writeCount();
    // 40 + 13 = 53 is stored as the new balance; the last argument does not enter into it. The
    // higher write count shows that it is written at once.
    UILayer::onGameOverStartActionB(40, 13, 2);
    EXPECT_EQ(h.store().getInt("GameCoin"), 53);
    EXPECT_GT(h.store().writeCount(), writes);
}
