// The start sequence and its countdown, and the booster offer: its tiers, when it opens,
// and what buying does.

#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "game/gameplay/GamePlayScene.h"
#include "tests/game/HudFixture.h"

namespace {

// Searches the direct children of the booster panel for an exact text and returns null when there
// is none, so callers check the result before using it.
engine::Label* boosterLabel(const std::string& text) {
    for (const auto& child : UILayer::_boosterView->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child.get());
        if (label && label->getString() == text) return label;
    }
    return nullptr;
}

// The cast is unchecked: it relies on the child tagged 2 of the first boost menu being a button.
// at(0) throws if the HUD has built no menu.
engine::Button* buyButton() {
    return static_cast<engine::Button*>(UILayer::_boostMenus.at(0)->getChildByTag(2));
}

// The closed panel waits at window width plus this width, and the open one rests at window width,
// so tests need it to work out the closed position.
float panelWidth() {
    return UILayer::_boosterView->getContentSize().width;
}

}  // namespace

using HudCountdown = HudTest;

TEST_F(HudCountdown, DigitsComeAt1Point8_2Point8And3Point8AndPlayStartsAt4Point8) {
    const double t0 = startSequence();
    // The counter starts at 4 and is 0 once play begins, one step for each of the three digits and
    // one for the start itself.
    EXPECT_EQ(UILayer::_gameStartCount, 4);
    EXPECT_TRUE(UILayer::_playLy->isVisible());

    runUntilTime(t0 + 1.8 - 2 * kFrame);
    EXPECT_FALSE(UILayer::_gameCountText->isVisible());

    for (int digit = 3; digit >= 1; --digit) {
        // Digit 3 is due at 1.8 s, digit 2 at 1.8 + 1 = 2.8 s and digit 1 at 1.8 + 2 = 3.8 s.
        const double at = t0 + 1.8 + (3 - digit);
        SCOPED_TRACE(digit);
        runUntilTime(at + kFrame);
        EXPECT_TRUE(UILayer::_gameCountText->isVisible());
        EXPECT_EQ(UILayer::_gameCountText->getString(), std::to_string(digit));
        EXPECT_GT(UILayer::_gameCountText->getScale(), 1.6f);  // still dropping from 5
        // The drop from scale 5 to 1.6 takes 0.1 s. The check one frame after the digit appears
        // catches it on the way, and this one finds it at rest.
        runUntilTime(at + 0.1 + kFrame);
        EXPECT_FLOAT_EQ(UILayer::_gameCountText->getScale(), 1.6f);
        EXPECT_EQ(UILayer::_gameCountText->getOpacity(), 255);
    }
    const auto beeps = soundTimes("Sound_StartTime.wav");
    ASSERT_EQ(beeps.size(), 3u);
    for (size_t i = 0; i < beeps.size(); ++i) EXPECT_NEAR(beeps[i] - t0, 1.8 + double(i), kTolerance);

    EXPECT_EQ(d.count("gameStart"), 0u);
    // Stopping two frames early leaves room for rounding in the frame times while still proving
    // that nothing happens ahead of 4.8 s.
    runUntilTime(t0 + 4.8 - 2 * kFrame);
    EXPECT_EQ(UILayer::_scoreText->getOpacity(), 0);  // the score waits for play
    runUntilTime(t0 + 4.8 + kFrame);
    ASSERT_EQ(d.count("gameStart"), 1u);
    EXPECT_NEAR(d.of("gameStart")[0].time - t0, 4.8, kTolerance);
    EXPECT_FALSE(UILayer::_gameCountText->isVisible());
    EXPECT_EQ(UILayer::_gameStartCount, 0);

    // The scene hears the loaded colour just before play begins.
    ASSERT_GE(d.calls.size(), 2u);
    // gameStart was the last call recorded, so the one before it is second from the end. The size
    // check above keeps this index from wrapping around.
    const auto& beforeStart = d.calls[d.calls.size() - 2];
    EXPECT_EQ(beforeStart.op, "bullet");
    EXPECT_EQ(beforeStart.a, UILayer::_gunBlock[0]->getTag());

    EXPECT_TRUE(UILayer::_specialButton->isEnabled());
    EXPECT_FALSE(UILayer::_specialButton->isVisible());  // until the gauge is full
    runUntilTime(t0 + 4.8 + 0.3 + kFrame);
    EXPECT_EQ(UILayer::_scoreText->getOpacity(), 255);
}

TEST_F(HudCountdown, TheSequenceFadesTheFrameIn) {
    const double t0 = startSequence();
    runUntilTime(t0 + 0.3);
    // At 0.3 s the coin text is already partly faded in while the gauge has not begun. By 0.6 s
    // both are opaque, and the score still waits for the start of play.
    EXPECT_EQ(UILayer::_specialBar->getOpacity(), 0);  // the gauge waits 0.3 s
    EXPECT_GT(UILayer::_coinText->getOpacity(), 0);
    runUntilTime(t0 + 0.6 + kFrame);
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{UILayer::_pauseBt, UILayer::_coinText, UILayer::_specialBar,
                                              UILayer::_specialGage, UILayer::_specialButton})
        EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(UILayer::_scoreText->getOpacity(), 0);
}

TEST_F(HudCountdown, BoosterTierFollowsTheBestScoreAtTheBuild) {
    struct Case {
        int best, key, count;
    };
    // The pairs 51/52, 121/122, 301/302 and 501/502 stand on either side of each tier's lower
    // limit. Key 0 is used both for no booster and for the 50 tier, so the count is what tells
    // those two apart.
    const std::vector<Case> cases{{0, 0, 0},     {51, 0, 0},     {52, 0, 50},   {121, 0, 50},
                                  {122, 1, 120}, {301, 1, 120},  {302, 2, 300}, {501, 2, 300},
                                  {502, 3, 500}, {99999, 3, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.best);
        // The best score is stored before the build because the tier is chosen there; changing it
        // afterwards would leave the old tier in place.
        h.setStore("Best_Score", c.best);
        buildHud();
        EXPECT_EQ(UILayer::_boostKey, c.key);
        EXPECT_EQ(UILayer::_boostCount, c.count);
        EXPECT_NE(boosterLabel(std::to_string(c.count)), nullptr);
        EXPECT_FALSE(UILayer::_isBoost);
    }
}

// The offer needs a best score above 51 and the 30 coins it costs; it slides in from the
// right 0.38 s into the sequence and takes a press once it is in.
TEST_F(HudCountdown, TheOfferOpensOnlyForAGoodBestScoreAndEnoughCoins) {
    struct Case {
        int best, coins;
        bool offered;
    };
    // Each refused case misses just one condition: 51 with 100 coins lacks the score, and 52 with
    // 29 lacks a single coin. 52 with 30 meets both limits exactly.
    for (const Case c : {Case{51, 100, false}, Case{52, 30, true}, Case{52, 29, false}}) {
        SCOPED_TRACE(testing::Message() << c.best << " best, " << c.coins << " coins");
        h.setStore("Best_Score", c.best);
        h.setStore("GameCoin", c.coins);
        buildHud();
        ASSERT_EQ(UILayer::_boostMenus.size(), 1u);
        const float offScreen = UILayer::_uiWinSize.width + panelWidth();
        EXPECT_EQ(UILayer::_boosterView->getPositionX(), offScreen);

        const double t0 = startSequence();
        // The slide starts at 0.38 s and lasts 0.4 s, so it is checked just before it starts and
        // again just after 0.78 s. The menu must stay disabled until then.
        runUntilTime(t0 + 0.38 - 2 * kFrame);
        EXPECT_EQ(UILayer::_boosterView->getPositionX(), offScreen);
        EXPECT_FALSE(UILayer::_boostMenus[0]->isEnabled());
        runUntilTime(t0 + 0.78 + kFrame);
        EXPECT_EQ(UILayer::_boosterView->getPositionX(), c.offered ? UILayer::_uiWinSize.width : offScreen);
        EXPECT_EQ(UILayer::_boostMenus[0]->isEnabled(), c.offered);
        // Running to the end of the countdown shows that an offer left alone neither starts a
        // booster run nor spends coins.
        runUntilTime(t0 + 4.8 + kFrame);
        EXPECT_EQ(d.count("boosterStart"), 0u);
        EXPECT_EQ(h.store().getInt("GameCoin"), c.coins);
        // The recorded calls carry over from one HUD to the next, so they are cleared to let the
        // next case count from zero.
        d.calls.clear();
    }
}

TEST(HudCountdownInGame, RussianPlayersSeeTheBoosterTitleInRussian) {
    GameHarness::Options options;
    options.language = engine::Language::Russian;
    // The language is handed to the harness when it is constructed, which is why this test makes
    // its own and does not use the shared fixture.
    GameHarness h(options);
    h.setPlayedBefore();
    h.startGame();
    ASSERT_NE(UILayer::_boosterView, nullptr);
    engine::Label* title = boosterLabel("УСИЛИТЕЛЬ");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getFontName(), "DungGeunMo.ttf");
    EXPECT_FLOAT_EQ(title->getFontSize(), 26);
}

// Buying, from an offer that has slid in.
class HudBooster : public HudTest {
protected:
    // The base SetUp is not called: the stored values have to be in place before the HUD is built.
    // A best score of 350 lies between 302 and 501, which gives tier 2 with a count of 300, and 45
    // coins cover the price of 30.
    void SetUp() override {
        h.setPlayedBefore();
        h.setStore("SetSound_SFX", true);
        h.setStore("Best_Score", 350);
        h.setStore("GameCoin", 45);
        buildHud();
        t0 = startSequence();
        // One second is after the panel has come to rest at 0.78 s and before the first digit at
        // 1.8 s, so a press now must cancel the whole countdown.
        runFor(1.0);
        ASSERT_TRUE(UILayer::_boostMenus[0]->isEnabled());
    }

    void pressBuy() {
        const engine::Vec2 at = GameHarness::worldCenter(buyButton());
        h.tap(at.x, at.y);
    }

    // When the start sequence began; the tests measure the countdown from here even after a press.
    double t0 = 0;
};

TEST_F(HudBooster, BuyingPaysThirtyCancelsTheCountdownAndHandsOverToTheBoosterRun) {
    EXPECT_EQ(UILayer::_boosterView->getPositionX(), UILayer::_uiWinSize.width);
    const float coinScale = UILayer::_coinText->getScale();
    // Comparing the write count before and after the press shows that the new balance was written
    // out at once, not just changed in memory.
    const int writes = h.store().writeCount();
    h.audio().clear();

    pressBuy();
    const double pressed = h.time();
    EXPECT_TRUE(UILayer::_isBoost);
    // 45 - 30 = 15. The store, the coin text and the scene must all agree on this balance.
    EXPECT_EQ(h.store().getInt("GameCoin"), 15);
    EXPECT_GT(h.store().writeCount(), writes);  // stored at once
    EXPECT_EQ(UILayer::_coinText->getString(), "\\15");
    EXPECT_FLOAT_EQ(UILayer::_coinText->getScale(), coinScale);
    ASSERT_EQ(d.count("coinResult"), 1u);
    EXPECT_EQ(d.of("coinResult")[0].a, 15);
    EXPECT_FALSE(UILayer::_boostMenus[0]->isEnabled());
    EXPECT_FALSE(UILayer::_gameCountText->isVisible());
    EXPECT_EQ(h.effectNames(), std::vector<std::string>{"Sound_Button.wav"});

    runUntilTime(pressed + 0.6 + kFrame);
    const auto runs = d.of("boosterStart");
    ASSERT_EQ(runs.size(), 1u);
    // The scene receives the tier key and its count, 2 and 300 for the stored best score of 350.
    EXPECT_EQ(runs[0].a, 2);
    EXPECT_EQ(runs[0].b, 300);
    EXPECT_NEAR(runs[0].time - pressed, 0.6, kTolerance);
    EXPECT_EQ(UILayer::_boosterView->getPositionX(), UILayer::_uiWinSize.width + panelWidth());
    // The magazine view is back at the place it has before a start sequence, four of its widths to
    // the left, ready for the second sequence to slide it in again.
    EXPECT_EQ(UILayer::_gunTypeViewB->getPositionX(), -4 * UILayer::_gunTypeViewB->getContentSize().width);

    // The cancelled countdown never starts play; only the start after the booster run does.
    runUntilTime(t0 + 6.0);
    EXPECT_EQ(d.count("gameStart"), 0u);
    EXPECT_EQ(h.sounds("Sound_StartTime.wav").size(), 0u);

    // The second sequence runs its full 4.8 s. The count of 1 covers both sequences, so it also
    // proves that the first one never started play.
    const double again = startSequence();
    runUntilTime(again + 4.8 + kFrame);
    EXPECT_EQ(d.count("gameStart"), 1u);
    EXPECT_FALSE(UILayer::_boostMenus[0]->isEnabled());  // no second offer
}

TEST_F(HudBooster, AnOfferNotTakenClosesWhenTheCountdownEnds) {
    runUntilTime(t0 + 4.8 + kFrame);
    EXPECT_EQ(d.count("gameStart"), 1u);
    EXPECT_FALSE(UILayer::_boostMenus[0]->isEnabled());
    runFor(0.3 + kFrame);
    EXPECT_EQ(UILayer::_boosterView->getPositionX(), UILayer::_uiWinSize.width + panelWidth());

    // The handler is called directly because a tap would already be stopped by the disabled menu.
    // The handler must refuse by itself, or a late call would spend 30 coins after play has begun.
    hud->boosterButtonActions(buyButton());  // a late press does nothing
    EXPECT_FALSE(UILayer::_isBoost);
    EXPECT_EQ(h.store().getInt("GameCoin"), 45);
    EXPECT_EQ(d.count("boosterStart"), 0u);
}

TEST(HudCountdownInGame, ThePauseButtonPausesAndBackResumes) {
    GameHarness h;
    h.setPlayedBefore();
    h.startPlaying();
    ASSERT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPlaying);
    // The tap goes through the real scene here, so this checks the link from the button to the
    // game state, which the HUD tests only see as a recorded call.
    const engine::Vec2 at = GameHarness::worldCenter(UILayer::_pauseBt);
    h.tap(at.x, at.y);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPaused);
    EXPECT_TRUE(GameHarness::isShown(UILayer::_pauseLy));
    EXPECT_FALSE(UILayer::_playLy->isVisible());

    h.back();
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPlaying);
    EXPECT_FALSE(UILayer::_pauseLy->isVisible());
    EXPECT_TRUE(UILayer::_playLy->isVisible());
}
