// The title's coin box: its clock through loads, ticks, collection, leaving the title,
// restarts and background periods, and its look while the interface is hidden.

#include <gtest/gtest.h>

#include <limits>

#include <climits>
#include <cstdlib>

#include "engine/data/Store.h"
#include "game/app/SceneFlow.h"
#include "game/screens/CoinBoxClock.h"
#include "tests/support/FrontHelpers.h"

namespace {

using front::kTolerance;

// Checks the countdown behind the title's coin box, first as plain arithmetic and then inside a
// simulated run of the program. The wait lives in the store as a pair: Box_Time holds the seconds
// left and GameTime the moment they were counted from. A load turns the pair into
// TitleScene::_coinBox_Sec, the title counts that down while it runs, and collecting, leaving the
// title or going to the background writes a new pair. Frames move with run, the wall clock on its
// own with advanceClock.
constexpr int64_t kNow = 1'800'000'000;
// Gives text because GameTime is stored as a string. A negative argument names a moment still to
// come: ago(-600) is "1800000600".
std::string ago(int64_t seconds) {
    return std::to_string(kNow - seconds);
}

// Hours are neither padded nor wrapped at a day: 90061 is 25 * 3600 + 61, shown as 25:01:01.
TEST(CoinBoxClock, DisplayIsHoursMinutesSeconds) {
    const std::pair<int, const char*> cases[] = {{14400, "4:00:00"},  {14399, "3:59:59"},
                                                 {100, "0:01:40"},    {1, "0:00:01"},
                                                 {36000, "10:00:00"}, {90061, "25:01:01"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(CoinBoxClock::displayText(seconds), text) << seconds;
}

// The result is the stored wait less the time since the stored moment, so 1000 - 900 leaves 100
// and an overdue box goes negative. Turning that into "ready" is left to the load, as the Overdue
// case below shows.
TEST(CoinBoxClock, RemainingCountsFromTheStoredMomentWithoutAClamp) {
    EXPECT_EQ(CoinBoxClock::remaining(1000, kNow - 900, kNow), 100);
    EXPECT_EQ(CoinBoxClock::remaining(100, kNow - 5000, kNow), -4900);
    // The clock turned back by 600 s lengthens the wait by as much.
    EXPECT_EQ(CoinBoxClock::remaining(14400, kNow + 600, kNow), 15000);
    EXPECT_EQ(CoinBoxClock::remaining(0, 0, kNow), -1'800'000'000);
    // A stored moment absurdly far ahead gives a wait beyond the int range, and the result has to
    // stop at INT_MAX instead of wrapping.
    EXPECT_EQ(CoinBoxClock::remaining(INT_MAX, LLONG_MAX / 4, 0), INT_MAX);
}

struct LoadCase {
    const char* name;
    int boxTime;
    std::string gameTime;
    int seconds;
    const char* text;
};

class CoinBoxLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(CoinBoxLoad, SetsTheWaitTheTextAndTheLook) {
    const LoadCase& c = GetParam();
    GameHarness h;
    h.setPlayedBefore();
    h.setStore("NotificationQuestion", true);
    h.setStore("Box_Time", c.boxTime);
    h.setStore("GameTime", c.gameTime);
    h.launch(AppDelegate::FirstScene::Title);
    EXPECT_EQ(TitleScene::_coinBox_Sec, c.seconds);
    EXPECT_EQ(TitleScene::_coinTimeText->getString(), c.text);
    // Even a ready box starts out invisible, since it fades in only once the interface has
    // arrived.
    EXPECT_EQ(TitleScene::_coinBoxBt->getOpacity(), 0);

    front::runUntilOrThrow(
        h, [] { return TitleScene::_mAndroidState == TitleScene::kBackQuits; }, 5, "no title");
    h.run(0.4);
    // Judged by the value at load, not the current one. The shortest real wait here is 100 s and
    // the test runs for less than six, so a waiting box cannot turn ready meanwhile.
    const bool ready = c.seconds == 0;
    EXPECT_EQ(TitleScene::_coinBoxBt->getOpacity(), ready ? 255 : 120);
    EXPECT_EQ(TitleScene::_coinBoxBt->isEnabled(), ready);
    EXPECT_EQ(TitleScene::_coinTimeText->getOpacity(), 255);
    // Half a second after the fade a ready box is caught in mid-movement, while a waiting one
    // stands still.
    h.run(0.5);
    if (ready) {
        EXPECT_NE(TitleScene::_coinBoxBt->getRotation(), 0);
    } else {
        EXPECT_EQ(TitleScene::_coinBoxBt->getRotation(), 0);
    }
}

// Overdue works out at 100 - 5000 = -4900 and loads as 0. A GameTime that is not a number also
// ends as a ready box, not as an error. With the clock turned back, 14400 + 600 = 15000 s reads
// 4:10:00.
INSTANTIATE_TEST_SUITE_P(Cases, CoinBoxLoad,
                         ::testing::Values(LoadCase{"Ready", 0, ago(0), 0, ""},
                                           LoadCase{"Waiting", 1000, ago(900), 100, "0:01:40"},
                                           LoadCase{"Overdue", 100, ago(5000), 0, ""},
                                           LoadCase{"GameTimeNotANumber", 1000, "yesterday", 0, ""},
                                           LoadCase{"ClockTurnedBack", 14400, ago(-600), 15000, "4:10:00"}),
                         [](const auto& info) { return std::string(info.param.name); });

class CoinBox : public ::testing::Test {
protected:
    // Without the played mark the box would stay hidden and disabled. The second mark keeps the
    // one-time notification step out of these tests.
    void SetUp() override {
        h.setPlayedBefore();
        h.setStore("NotificationQuestion", true);
    }
    // Stores a wait that starts at the harness's opening moment. It has to come before the title
    // is built, because the pair is read on load.
    void wait(int seconds) {
        h.setStore("Box_Time", seconds);
        h.setStore("GameTime", ago(0));
    }
    // Shows the title and waits until the box has faded in.
    void show() {
        front::showTitle(h);
        h.run(0.4 + kTolerance);
    }
    GameHarness h;
};

TEST_F(CoinBox, TicksOneSecondAtATimeAndTurnsReady) {
    wait(6);
    h.launch(AppDelegate::FirstScene::Title);
    // Stops just short of the first tick, and the next run steps just over it, which pins the tick
    // to one second.
    h.run(1 - kTolerance);
    EXPECT_EQ(TitleScene::_coinTimeText->getString(), "0:00:06");
    h.run(2 * kTolerance);
    EXPECT_EQ(TitleScene::_coinTimeText->getString(), "0:00:05");
    // The tick does not follow the wall clock; only a load does.
    h.advanceClock(1000);
    h.run(1);
    EXPECT_EQ(TitleScene::_coinBox_Sec, 4);

    // The last four ticks end at 6 s, and the remaining half second lets the box reach its ready
    // look.
    h.run(4.5);
    EXPECT_EQ(TitleScene::_coinBox_Sec, 0);
    EXPECT_EQ(TitleScene::_coinTimeText->getString(), "");
    EXPECT_EQ(TitleScene::_coinBoxBt->getOpacity(), 255);
    EXPECT_TRUE(TitleScene::_coinBoxBt->isEnabled());
    // A countdown left running would be at -2 by now.
    h.run(2);
    EXPECT_EQ(TitleScene::_coinBox_Sec, 0);
}

TEST_F(CoinBox, CollectingPaysTwentyFiveToFortyFiveAndWaitsFourHours) {
    h.setStore("GameCoin", 100);
    show();
    ASSERT_TRUE(TitleScene::_coinBoxBt->isEnabled());
    front::tapNode(h, TitleScene::_coinBoxBt);
    EXPECT_EQ(h.sounds("Sound_Coin.wav").size(), 1u);
    EXPECT_FALSE(TitleScene::_coinBoxBt->isEnabled());
    const auto coins = h.findAll([](engine::Node* n) { return n->pictureName().rfind("GP_Coin_", 0) == 0; });
    EXPECT_EQ(coins.size(), 12u);
    // The tap only starts the coins flying; the balance changes when the payment lands, within 0.1
    // s.
    EXPECT_EQ(h.store().getInt("GameCoin"), 100);

    ASSERT_TRUE(h.runUntil([] { return TitleScene::_coinBox_Sec == 14400; }, 0.1 + kTolerance));
    const int amount = h.store().getInt("GameCoin") - 100;
    EXPECT_GE(amount, 25);
    EXPECT_LE(amount, 45);
    // The title seeded the generator at its creation; the twelve coins drew three numbers each.
    srand48(kNow);
    // Throws away the 36 draws of the coins so that the next is the one behind the amount; % 21
    // leaves 0 to 20, hence 25 to 45. One more or fewer draw in the title before the payment
    // breaks this check.
    for (int i = 0; i < 36; ++i) lrand48();
    EXPECT_EQ(amount, 25 + lrand48() % 21);

    EXPECT_EQ(TitleScene::_coinTimeText->getString(), "4:00:00");
    EXPECT_EQ(h.store().getInt("Box_Time"), 14400);
    EXPECT_EQ(TitleScene::_coinBoxBt->getOpacity(), 120);
    // The literal is a single backslash, which the balance labels carry in front of the number.
    // The title, the options and the characters layer each hold their own copy and must agree with
    // the store.
    const std::string balance = "\\" + std::to_string(100 + amount);
    EXPECT_EQ(TitleScene::_gameCoin->getString(), balance);
    EXPECT_EQ(OptionLayer::_opLy_GameCoin->getString(), balance);
    EXPECT_EQ(CharactersLayer::_chLy_GameCoin->getString(), balance);
    EXPECT_EQ(CharactersLayer::_coin, 100 + amount);
    EXPECT_NE(h.findAll([&](engine::Node* n) {
                   auto* label = dynamic_cast<engine::BitmapLabel*>(n);
                   return label && label->getString() == "+\\" + std::to_string(amount);
               }).size(),
              0u);

    ASSERT_TRUE(h.runUntil([] { return TitleScene::_coinBox_Sec == 14399; }, 1 + kTolerance));
    EXPECT_EQ(TitleScene::_coinTimeText->getString(), "3:59:59");
    h.run(1);
    EXPECT_TRUE(
        h.findAll([](engine::Node* n) { return n->pictureName().rfind("GP_Coin_", 0) == 0; }).empty());
}

TEST_F(CoinBox, CollectingAtTheTopOfTheCoinRangeStaysThere) {
    const int most = std::numeric_limits<int>::max();
    // Even the smallest payment of 25 would run 20 past the int range, so the sum has to be held
    // at the limit.
    h.setStore("GameCoin", most - 5);
    show();
    front::tapNode(h, TitleScene::_coinBoxBt);
    ASSERT_TRUE(h.runUntil([] { return TitleScene::_coinBox_Sec == 14400; }, 0.1 + kTolerance));
    EXPECT_EQ(h.store().getInt("GameCoin"), most);
    EXPECT_EQ(TitleScene::_gameCoin->getString(), "\\" + std::to_string(most));
}

TEST_F(CoinBox, ACollectionSurvivesTheProgramEndingBeforeTheNextSave) {
    // Ready since long ago: the stored moment is far behind.
    h.setStore("Box_Time", 0);
    // The old moment is what gives this test its force. If collecting stored only the new
    // Box_Time, the next load would find 14400 - 20060, a negative wait, and offer the box again.
    h.setStore("GameTime", ago(20000));
    show();
    front::tapNode(h, TitleScene::_coinBoxBt);
    h.run(0.2);
    ASSERT_EQ(TitleScene::_coinBox_Sec, 14400);
    const int64_t collected = h.stage().clock().unixSeconds();
    const int coins = h.store().getInt("GameCoin");
    // Back on the title ends the program: no background, no save.
    h.back();
    ASSERT_TRUE(h.stage().quitRequested());
    h.restartProgram();
    h.setClock(collected + 60);
    h.launch(AppDelegate::FirstScene::Title);
    EXPECT_NEAR(TitleScene::_coinBox_Sec, 14400 - 60, 1);
    EXPECT_EQ(h.store().getInt("GameCoin"), coins);
}

TEST_F(CoinBox, LeavingAndComingBackCountsTheTimeAway) {
    wait(100);
    front::showTitle(h);
    front::tapNode(h, front::playButton());
    ASSERT_TRUE(h.runUntil([&] { return h.stage().topLayer()->typeName() == "IntroScene"; }, 1));
    const int saved = h.store().getInt("Box_Time");
    EXPECT_NEAR(saved, 100 - 3, 1);
    EXPECT_EQ(std::stol(h.store().getString("GameTime")), static_cast<long>(h.stage().clock().unixSeconds()));

    // Only the wall clock moves, so no frame of the intro runs; the new title must take the 30 s
    // off by reading the pair.
    h.advanceClock(30);
    h.stage().replaceScene(SceneFlow::titleScene());
    h.frames(1);
    EXPECT_NEAR(TitleScene::_coinBox_Sec, saved - 30, 1);
}

TEST_F(CoinBox, BackgroundSavesAndForegroundReloads) {
    wait(1000);
    show();
    h.background();
    const int saved = h.store().getInt("Box_Time");
    EXPECT_NEAR(saved, 1000 - 3, 1);
    EXPECT_EQ(std::stol(h.store().getString("GameTime")), static_cast<long>(h.stage().clock().unixSeconds()));

    h.advanceClock(600);
    h.foreground();
    // Exact, because no tick falls between the save and the reload.
    EXPECT_EQ(TitleScene::_coinBox_Sec, saved - 600);
    EXPECT_EQ(TitleScene::_coinTimeText->getString(), CoinBoxClock::displayText(saved - 600));
    EXPECT_EQ(h.audio().calls().back().op, "resumeMusic");

    // The clock set back while away lengthens the wait.
    h.background();
    // Going to the background has just stored a fresh pair, so the 300 s are added to saved - 600
    // and not to the first save.
    h.advanceClock(-300);
    h.foreground();
    EXPECT_EQ(TitleScene::_coinBox_Sec, saved - 600 + 300);

    // Long enough away, the box is ready on return.
    h.background();
    h.advanceClock(2000);
    h.foreground();
    EXPECT_EQ(TitleScene::_coinBox_Sec, 0);
    EXPECT_EQ(TitleScene::_coinTimeText->getString(), "");
    EXPECT_TRUE(TitleScene::_coinBoxBt->isEnabled());
    EXPECT_EQ(TitleScene::_coinBoxBt->getOpacity(), 255);
}

TEST_F(CoinBox, ReadyWhileTheOptionsAreOpenItStaysHiddenUntilTheTitleReturns) {
    // Six seconds outlast the opening and the options sliding in, so the wait runs out with the
    // overlay open.
    wait(6);
    show();
    front::openOptions(h);
    h.run(0.4);
    EXPECT_EQ(TitleScene::_coinBoxBt->getOpacity(), 0);
    ASSERT_TRUE(h.runUntil([] { return TitleScene::_coinBox_Sec == 0; }, 4));
    // Gives the title a frame to react to zero; being ready must not bring the box up or make it
    // tappable under the overlay.
    h.frames(1);
    EXPECT_EQ(TitleScene::_coinBoxBt->getOpacity(), 0);
    EXPECT_FALSE(TitleScene::_coinBoxBt->isEnabled());

    h.back();
    h.run(0.4 + kTolerance);
    EXPECT_EQ(TitleScene::_coinBoxBt->getOpacity(), 255);
    EXPECT_TRUE(TitleScene::_coinBoxBt->isEnabled());
}

}  // namespace
