// The continue offer: who gets it, its draining gauge and what speeds it up, paying from the
// game's coins or from the balance, and the countdown after the scene has continued.

#include <gtest/gtest.h>

#include <limits>

#include "engine/scene/Sprite.h"
#include "engine/text/BitmapLabel.h"
#include "tests/game/DeathFixture.h"
#include "tests/game/HudFixture.h"

namespace {

using death::kPanelGrows;

// These tests call the HUD's entry points directly, with no game scene behind it, and judge it by
// its nodes, the stored coins and the recorded calls with their times. A death comes first, then
// the gauge starts once the panel has grown, and from there either a payment or an empty gauge
// ends the offer. SceneContinue and SpeedUp further down go through the real scene instead.
class HudContinue : public HudTest {
protected:
    // Both steps of a death on the HUD; returns the moment of the second.
    double die(int balance, int earned, int combo = 0) {
        // No frame runs between the two steps, so the time read between them holds for both.
        UILayer::onGameOverStartActionA();
        const double t = h.time();
        UILayer::onGameOverStartActionB(balance, earned, combo);
        return t;
    }
    // Dies with an offer and runs until its gauge starts; returns that moment.
    double dieAndWaitForTheGauge(int balance, int earned) {
        const double t = die(balance, earned);
        // The extra frame makes sure the gauge has started, but the value returned is the exact
        // start without it. Callers that need the present moment must read the clock themselves.
        runUntilTime(t + kPanelGrows + kFrame);
        EXPECT_EQ(d.count("continueFlag"), 1u);
        return t + kPanelGrows;
    }
    // The tap is sent without asking whether the button is enabled, which lets the tests also
    // press too early, too late or twice.
    void pay() { death::tapNode(h, UILayer::_continueCoinBt_C); }
    bool offerShown() const { return GameHarness::isShown(UILayer::_continueLy); }
    bool gameOverShown() const { return GameHarness::isShown(UILayer::_gameoverLy); }
    // When the gauge ran out (the offer's flag went off without a payment), or -1.
    double gaugeEnd() const {
        const auto flags = d.of("continueFlag");
        for (const auto& f : flags) {
            // A payment switches the flag off as well, so the result means an empty gauge only in
            // tests that have not paid.
            if (f.a == 0) return f.time;
        }
        return -1;
    }
};

TEST_F(HudContinue, AnOfferNeedsTwentyCoinsInAllAndComesOncePerGame) {
    struct Case {
        int balance, earned;
        bool offered;
    };
    // The sum decides: 15 + 5 reaches 20 although neither part does, while 19 + 0 and 10 + 9 stop
    // one short.
    const Case cases[] = {{15, 5, true}, {0, 20, true}, {19, 0, false}, {10, 9, false}};
    for (const Case& c : cases) {
        buildHud();
        die(c.balance, c.earned);
        runFor(1);
        EXPECT_EQ(offerShown(), c.offered) << c.balance << " + " << c.earned;
        EXPECT_EQ(gameOverShown(), !c.offered) << c.balance << " + " << c.earned;
    }

    // A game that has continued once ends at its next death, whatever the coins.
    buildHud();
    // dieAndWaitForTheGauge expects exactly one continueFlag, so calls recorded by the earlier
    // rounds have to go first.
    d.calls.clear();
    dieAndWaitForTheGauge(100, 0);
    pay();
    UILayer::setContinueGameAction();
    // Six seconds cover the 0.9 s of the black cover and the 4.8 s countdown, so the game is
    // running again before the second death.
    runFor(6);
    ASSERT_EQ(d.count("gameStart"), 1u);
    // 80 is what the first payment left of the 100. With 50 more there is plenty for the price, so
    // only the earlier continue can refuse the offer.
    die(80, 50);
    runFor(1);
    EXPECT_FALSE(offerShown());
    EXPECT_TRUE(gameOverShown());
    EXPECT_EQ(d.count("continueFlag"), 2u);  // on and off for the first offer only
}

TEST_F(HudContinue, DeathStoresTheCoinsAtOnceAndFadesThePlayElements) {
    UILayer::onGamePlayStartAction();
    // Five seconds outlast the 4.8 s countdown, so the death meets a game in progress.
    runFor(5);
    const double t = die(12, 8);
    EXPECT_EQ(h.store().getInt("GameCoin"), 20);
    EXPECT_EQ(death::onDisk(h, "GameCoin").asInt(), 20);  // flushed: a close now keeps them
    EXPECT_FALSE(UILayer::_pauseBt->isEnabled());
    EXPECT_FALSE(UILayer::_specialButton->isEnabled());

    runUntilTime(t + 0.4 + kFrame);
    // The casts give the braced list a single element type, which the loop needs in order to
    // deduce it.
    for (const engine::Node* node : {static_cast<const engine::Node*>(UILayer::_pauseBt),
                                     static_cast<const engine::Node*>(UILayer::_coinText),
                                     static_cast<const engine::Node*>(UILayer::_scoreText),
                                     static_cast<const engine::Node*>(UILayer::_specialBar)})
        EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FLOAT_EQ(UILayer::_gunTypeViewB->getPositionX(),
                    -4 * UILayer::_gunTypeViewB->getContentSize().width);
    // The fade is over at 0.4 s but the layer itself is hidden only at 0.5 s, so in between it is
    // still visible with transparent children.
    EXPECT_TRUE(UILayer::_playLy->isVisible());
    runUntilTime(t + 0.5 + kFrame);
    EXPECT_FALSE(UILayer::_playLy->isVisible());
}

TEST_F(HudContinue, CoinsAtTheTopOfTheRangeStayThereInsteadOfTurningNegative) {
    const int most = std::numeric_limits<int>::max();
    // Each pair exceeds the int range when added: the first by exactly one, the second by the most
    // possible, and the third with the large number on the earned side. The total must stop at the
    // maximum both in memory and on disk.
    const struct { int balance, earned; } cases[] = {{most - 47, 48}, {most, most}, {48, most}};
    for (const auto& c : cases) {
        buildHud();
        die(c.balance, c.earned);
        EXPECT_EQ(h.store().getInt("GameCoin"), most) << c.balance << " + " << c.earned;
        EXPECT_EQ(death::onDisk(h, "GameCoin").asInt(), most);
    }
}

TEST_F(HudContinue, TheGaugeDrainsIn8SecondsOr3Point2TimesFasterWhileHeld) {
    struct Case {
        const char* what;
        double fastFor;  // seconds held down, from the first frame after the gauge started
    };
    const Case cases[] = {{"never held", 0}, {"held throughout", 100}, {"held for 1 s", 1}};
    for (const Case& c : cases) {
        buildHud();
        d.calls.clear();
        const double start = dieAndWaitForTheGauge(30, 0);
        // A change of speed holds from the next frame on: 8 s of gauge, 3.2 s a second while held.
        const double held = h.time();
        double released = held;
        if (c.fastFor > 0) {
            UILayer::setContinueSpeedAction(true);
            // A full gauge held down lasts 8 / 3.2 = 2.5 s, so a shorter hold is released while
            // the gauge still runs. The moment is read back from the clock because a frame need
            // not end exactly on it.
            if (c.fastFor < 2.5) {
                runUntilTime(held + c.fastFor);
                released = h.time();
                UILayer::setContinueSpeedAction(false);
            } else {
                // A longer hold outlives the gauge, so the release is set to the moment it
                // empties; the formula below then adds nothing and gives that same moment.
                released = held + (8 - (held - start)) / 3.2;
            }
        }
        // What is left at the release drains at the normal rate. Held for 1 s, the gauge loses 3.2
        // s of its 8 in that second and ends 5.8 s after its start; never held, it ends after 8 s.
        const double end = released + 8 - (held - start) - 3.2 * (released - held);
        runUntilTime(end - 2 * kFrame);
        EXPECT_LT(gaugeEnd(), 0) << c.what;
        EXPECT_GT(UILayer::_continueProgressTimer->getPercentage(), 0) << c.what;
        runUntilTime(end + kFrame);
        EXPECT_NEAR(gaugeEnd(), end, kTolerance) << c.what;
        EXPECT_FLOAT_EQ(UILayer::_continueProgressTimer->getPercentage(), 0) << c.what;
    }
}

TEST_F(HudContinue, ARunOutGaugeClosesTheOfferAndOpensTheGameOverView) {
    const double start = dieAndWaitForTheGauge(30, 0);
    runUntilTime(start + 4);
    EXPECT_NEAR(UILayer::_continueProgressTimer->getPercentage(), 50, 1);
    runUntilTime(start + 8 + kFrame);
    // The button goes dead as soon as the gauge is empty, though the panel stays up for another
    // 0.2 s. The press below falls into that gap and must neither continue the game nor make the
    // button's sound.
    EXPECT_FALSE(UILayer::_continueCoinBt_C->isEnabled());
    EXPECT_TRUE(offerShown());
    pay();  // too late: nothing
    runUntilTime(start + 8 + 0.2 + kFrame);
    EXPECT_FALSE(offerShown());
    EXPECT_TRUE(gameOverShown());
    const auto over = soundTimes("Sound_GameOver.wav");
    ASSERT_EQ(over.size(), 1u);
    EXPECT_NEAR(over.front(), start + 8 + 0.2, kTolerance);
    EXPECT_EQ(d.count("continueReGame"), 0u);
    EXPECT_TRUE(soundTimes("Sound_Button.wav").empty());
}

TEST_F(HudContinue, PaymentComesFromTheGamesCoinsWhenTheyReachThePriceElseFromTheBalance) {
    struct Case {
        int balance, earned;
        bool fromBalance;
        int reported;
    };
    // The last number is what remains in the purse that paid, not the total. With 0 and 25 the
    // game's coins pay and 5 remain; with 30 and 10 they fall short, so the balance pays and 10
    // remain. 20 earned is just enough, 19 is not.
    const Case cases[] = {{0, 25, false, 5}, {30, 10, true, 10}, {5, 20, false, 0}, {20, 19, true, 0}};
    for (const Case& c : cases) {
        buildHud();
        d.calls.clear();
        dieAndWaitForTheGauge(c.balance, c.earned);
        pay();
        const double paid = h.time();
        const auto reports = d.of("continueCoin");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].a, static_cast<int>(c.fromBalance)) << c.balance << " + " << c.earned;
        EXPECT_EQ(reports[0].b, c.reported) << c.balance << " + " << c.earned;
        const int total = c.balance + c.earned - 20;
        EXPECT_EQ(h.store().getInt("GameCoin"), total);
        EXPECT_EQ(death::onDisk(h, "GameCoin").asInt(), total);
        // The label shows the combined total, not the reported remainder, with one backslash in
        // front: 30 + 10 - 20 gives \20.
        EXPECT_EQ(UILayer::_coinText->getString(), engine::format("\\%d", total));

        // The offer closes, Back does nothing, and the scene continues behind the black cover.
        EXPECT_EQ(d.of("continueFlag").back().a, 0);
        EXPECT_EQ(d.of("backKey").back().a, 0);
        // The continue is held back for 0.3 s after the payment, and the cover must be fully
        // opaque by the time it is called.
        runUntilTime(paid + 0.3 - 2 * kFrame);
        EXPECT_EQ(d.count("continueReGame"), 0u);
        runUntilTime(paid + 0.3 + kFrame);
        ASSERT_EQ(d.count("continueReGame"), 1u);
        EXPECT_NEAR(d.of("continueReGame")[0].time, paid + 0.3, kTolerance);
        EXPECT_EQ(UILayer::_waitLy->getOpacity(), 255);
    }
}

TEST_F(HudContinue, PayPressesBeforeTheGaugeRunsOrASecondTimeDoNothing) {
    const double t = die(40, 0);
    runUntilTime(t + 0.6);  // the panel is growing; the button shows but cannot be paid yet
    ASSERT_TRUE(GameHarness::isShown(UILayer::_continueCoinBt_C));
    pay();
    EXPECT_TRUE(d.of("continueCoin").empty());
    EXPECT_TRUE(soundTimes("Sound_Button.wav").empty());

    runUntilTime(t + kPanelGrows + kFrame);
    // The first press takes 20 of the 40 coins. A second one that counted would bring the store to
    // 0 and add another report and sound.
    pay();
    pay();
    runFor(1);
    EXPECT_EQ(d.count("continueCoin"), 1u);
    EXPECT_EQ(d.count("continueReGame"), 1u);
    EXPECT_EQ(soundTimes("Sound_Button.wav").size(), 1u);
    EXPECT_EQ(h.store().getInt("GameCoin"), 20);
    // The gauge stopped where it was; it never runs out into the game-over view.
    runFor(10);
    EXPECT_FALSE(gameOverShown());
    // Ten seconds would have emptied a running gauge. More than 80 percent left means it stopped
    // within its first 1.6 s.
    EXPECT_GT(UILayer::_continueProgressTimer->getPercentage(), 80);
}

TEST_F(HudContinue, AfterTheScenesContinueTheCoverLiftsAndTheCountdownRunsWithoutABooster) {
    h.setStore("Best_Score", 600);  // a booster would be offered at the start of a game
    h.setStore("GameCoin", 200);
    buildHud();
    dieAndWaitForTheGauge(200, 0);
    pay();
    // The HUD asks for the continue 0.3 s after the payment, so setContinueGameAction is called
    // only once that moment has passed, as an answer to it.
    runFor(0.3 + kFrame);
    // The booster view's place is kept to compare after the countdown: with this score and these
    // coins, an unwanted offer would show as a move.
    const float boosterX = UILayer::_boosterView->getPositionX();
    const double t = h.time();
    UILayer::setContinueGameAction();
    EXPECT_FALSE(offerShown());
    EXPECT_TRUE(UILayer::_waitLy->isVisible());

    runUntilTime(t + 0.9 - 2 * kFrame);
    EXPECT_TRUE(UILayer::_waitLy->isVisible());
    runUntilTime(t + 0.9 + kFrame);
    EXPECT_FALSE(UILayer::_waitLy->isVisible());
    EXPECT_EQ(UILayer::_waitLy->getOpacity(), 0);
    EXPECT_TRUE(UILayer::_playLy->isVisible());
    EXPECT_EQ(UILayer::_gameStartCount, 4);

    runUntilTime(t + 0.9 + 0.4 + kFrame);
    const auto keys = d.of("backKey");
    // Calling back() on an empty vector is undefined, so the test stops here if no call was
    // recorded.
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back().a, 5);
    EXPECT_NEAR(keys.back().time, t + 0.9 + 0.4, kTolerance);
    EXPECT_TRUE(UILayer::_pauseBt->isEnabled());
    EXPECT_EQ(UILayer::_coinText->getOpacity(), 255);
    runUntilTime(t + 0.9 + 0.7 + kFrame);
    EXPECT_FLOAT_EQ(UILayer::_gunTypeViewB->getPositionX(), 0);

    // The countdown begins when the cover has lifted, not at the call, so the game starts 0.9 +
    // 4.8 = 5.7 s after t.
    runUntilTime(t + 0.9 + 4.8 + kFrame);
    ASSERT_EQ(d.count("gameStart"), 1u);
    EXPECT_NEAR(d.of("gameStart")[0].time, t + 0.9 + 4.8, kTolerance);
    EXPECT_EQ(d.count("bullet"), 1u);
    EXPECT_FLOAT_EQ(UILayer::_boosterView->getPositionX(), boosterX);
    EXPECT_EQ(d.count("boosterStart"), 0u);
    EXPECT_TRUE(UILayer::_specialButton->isEnabled());
}

// ---- through the scene: a held finger and Back speed the gauge up

class SceneContinue : public DeathTest {};

// The parameter picks the input: true presses Back once, false puts a finger down and keeps it
// there. Both must drain the gauge in the same time.
class SpeedUp : public DeathTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SpeedUp, DrainsTheGaugeIn2Point5Seconds) {
    const bool useBack = GetParam();
    h.setStore("GameCoin", 50);
    play();
    ASSERT_TRUE(dieAndWaitForTheGauge());
    const double start = h.time() - kFrame;  // the frame in which the gauge started
    if (useBack) {
        h.back();
    } else {
        h.touchDown(w() / 2, 300);
    }
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackSpeedsContinue);
    // The scene leaves this Back state when the gauge has run out, which serves as the end signal.
    // The limit of 9 s also outlasts a gauge at the normal 8 s, so a missing speed-up fails on the
    // time below.
    ASSERT_TRUE(
        runUntil([&] { return GamePlayScene::_mAndroidState != GamePlayScene::kBackSpeedsContinue; }, 9));
    // The frame before the input drains at the normal rate, which puts the end about 0.7 of a
    // frame past 2.5 s; the doubled tolerance leaves room for that.
    EXPECT_NEAR(h.time() - start, 2.5, 2 * kTolerance);
    // The finger goes up only after the gauge has ended, since lifting it earlier would bring back
    // the normal rate.
    if (!useBack) h.touchUp(w() / 2, 300);
    EXPECT_TRUE(runUntil([&] { return gameOverShown(); }, 1));
}

INSTANTIATE_TEST_SUITE_P(FingerOrBack, SpeedUp, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Back" : "FingerHeldDown"; });

TEST_F(SceneContinue, LiftingTheFingerReturnsToTheNormalRate) {
    h.setStore("GameCoin", 50);
    play();
    ASSERT_TRUE(dieAndWaitForTheGauge());
    // The gauge's own clock says how long it has run.
    const double start = h.time() - (100 - UILayer::_continueProgressTimer->getPercentage()) / 100 * 8;
    const double down = h.time();
    h.touchDown(w() / 2, 300);
    runUntilTime(down + 1);
    const double up = h.time();
    h.touchUp(w() / 2, 300);
    // The time before the touch counts once and the held time 3.2 times; the rest drains normally
    // after the release. A touch right at the start, held for 1 s, would end the gauge at 5.8 s.
    const double end = up + 8 - (down - start) - 3.2 * (up - down);
    ASSERT_TRUE(
        runUntil([&] { return GamePlayScene::_mAndroidState != GamePlayScene::kBackSpeedsContinue; }, 9));
    EXPECT_NEAR(h.time(), end, kTolerance);
}

}  // namespace
