// The title scene: its layout and opening, the slide of the interface, the Back key in each
// of its states, the buttons, the first visits around the tutorial and the way into a game.

#include <gtest/gtest.h>

#include "engine/data/Store.h"
#include "game/data/InfoData.h"
#include "game/gameplay/GamePlayScene.h"
#include "tests/support/FrontHelpers.h"

namespace {

using front::kTolerance;
using front::runTo;
using front::topLayer;

// Steps the title scene through its opening, its overlays and the way into a game, reading the
// outcome from TitleScene's static members, the recorded sounds and the recorded host calls.
// _mAndroidState links the tests: Back is ignored during the slides, closes an overlay once that
// is open, and quits on the resting title. The menus follow the same cycle, at height 0 when shown
// and at 320 or -320 when hidden, so the helper joins the top and bottom ones into one list for
// checks that hold for both. runTo takes a moment on the timeline, run a duration.
std::vector<engine::Menu*> allMenus() {
    std::vector<engine::Menu*> menus = TitleScene::_topMenus;
    menus.insert(menus.end(), TitleScene::_bottompMenus.begin(), TitleScene::_bottompMenus.end());
    return menus;
}

int callsTo(GameHarness& h, const std::string& op) {
    return static_cast<int>(h.host().callsTo(op).size());
}

class Title : public ::testing::Test {
protected:
    // Leaves NotificationQuestion unset, unlike the options and coin box fixtures, so the one-time
    // notification step still runs during the opening.
    void SetUp() override { h.setPlayedBefore(); }
    GameHarness h;
};

TEST(TitleLayout, TitlePictureAndItsRestingHeightFollowTheLanguage) {
    struct Case {
        engine::Language language;
        const char* picture;
        float k;
    };
    for (const Case& c : {Case{engine::Language::English, "VC_TitleImage_EN.png", 34},
                          Case{engine::Language::Russian, "VC_TitleImage_EN.png", 34},
                          Case{engine::Language::Korean, "VC_TitleImage_KR.png", 38},
                          Case{engine::Language::Japanese, "VC_TitleImage_JP.png", 34}}) {
        GameHarness::Options options;
        options.language = c.language;
        GameHarness h(options);
        h.launch(AppDelegate::FirstScene::Title);
        engine::Sprite* title = TitleScene::_titleSpr;
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->pictureName(), c.picture);
        const float pictureHeight = title->getContentSize().height;
        ASSERT_GT(pictureHeight, 0);
        // The picture is shown at scale 4, so twice its unscaled height is half of what is seen.
        // Its top edge thus rests 4 * k below 1136: 136 for most languages and 152 for the Korean
        // picture.
        EXPECT_FLOAT_EQ(TitleScene::_titleHeight, 1136 - 4 * c.k - 2 * pictureHeight);
        EXPECT_EQ(title->getPosition(),
                  (engine::Vec2{h.stage().getWinSize().width / 2, TitleScene::_titleHeight}));
        // The picture is already at its resting height but has no size; the opening grows it in
        // place.
        EXPECT_EQ(title->getScale(), 0);
    }
}

TEST_F(Title, OpensWithTheFadeTheBounceAndTheSlideIn) {
    h.launch(AppDelegate::FirstScene::Title);
    const float w = h.stage().getWinSize().width;
    EXPECT_EQ(TitleScene::_mAndroidState, TitleScene::kBackIgnored);
    for (engine::Menu* menu : TitleScene::_topMenus) EXPECT_EQ(menu->getPositionY(), 320);
    for (engine::Menu* menu : TitleScene::_bottompMenus) EXPECT_EQ(menu->getPositionY(), -320);
    EXPECT_EQ(front::playButton()->getPosition(), (engine::Vec2{w / 2, 96}));
    const float playWidth = front::playButton()->getContentSize().width;
    // The neighbours are placed from the play button's edges with a gap of 12, so a wider play
    // picture pushes both outward.
    EXPECT_EQ(front::rankButton()->getPosition(), (engine::Vec2{w / 2 - (playWidth / 2 + 12), 96}));
    EXPECT_EQ(front::charactersButton()->getPosition(), (engine::Vec2{w / 2 + playWidth / 2 + 12, 96}));

    runTo(h, 1.2 + kTolerance);
    const auto title = h.sounds("Sound_Title.wav");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_NEAR(title[0].time, 1.2, kTolerance);

    runTo(h, 2.22 - kTolerance);
    // Just before the end the bounce is already near full size, and at 2.22 s it settles on
    // exactly 4.
    EXPECT_GT(TitleScene::_titleSpr->getScale(), 3.5f);
    runTo(h, 2.22 + kTolerance);
    EXPECT_FLOAT_EQ(TitleScene::_titleSpr->getScale(), 4);
    // Without this flag the test would pass when no music starts at all, since the checks in the
    // loop would never run.
    bool music = false;
    for (const auto& call : h.audio().calls()) {
        if (call.op == "playMusic") {
            music = true;
            EXPECT_EQ(call.file, "GamePlay_Background_BGM.mp3");
            EXPECT_NEAR(call.time, 2.22, kTolerance);
        }
    }
    EXPECT_TRUE(music);

    runTo(h, front::kTitleShown - kTolerance);
    EXPECT_EQ(TitleScene::_mAndroidState, TitleScene::kBackIgnored);
    // The menus take no taps while they slide; they and the Back key come alive together when the
    // slide ends.
    for (engine::Menu* menu : allMenus()) EXPECT_FALSE(menu->isEnabled());
    runTo(h, front::kTitleShown + kTolerance);
    EXPECT_EQ(TitleScene::_mAndroidState, TitleScene::kBackQuits);
    for (engine::Menu* menu : allMenus()) {
        EXPECT_EQ(menu->getPositionY(), 0);
        EXPECT_TRUE(menu->isEnabled());
    }
    EXPECT_EQ(TitleScene::_titleSpr->getPositionY(), TitleScene::_titleHeight);
}

TEST_F(Title, BackDoesNothingDuringTheOpeningAndQuitsOnTheShownTitle) {
    h.launch(AppDelegate::FirstScene::Title);
    // One moment before the picture appears, one during its bounce and one during the slide of the
    // interface.
    for (double t : {0.5, 1.5, 2.6}) {
        runTo(h, t);
        h.back();
        EXPECT_FALSE(h.stage().quitRequested()) << t;
    }
    runTo(h, front::kTitleShown + kTolerance);
    // Sent while Back would quit, to show that the Menu key does not share its effect.
    h.key(engine::KeyCode::Menu);
    EXPECT_FALSE(h.stage().quitRequested());
    h.back();
    EXPECT_TRUE(h.stage().quitRequested());
}

TEST_F(Title, BackClosesEachOverlayWithoutTheBackSoundAndTheTitleReturns) {
    front::showTitle(h);
    // Both overlays are opened in one run, so the second round also proves that the title came
    // back from the first in a usable state.
    for (int overlay = 0; overlay < 2; ++overlay) {
        if (overlay == 0) {
            front::openOptions(h);
            EXPECT_EQ(TitleScene::_mAndroidState, TitleScene::kBackClosesOptions);
        } else {
            front::openCharacters(h);
            EXPECT_EQ(TitleScene::_mAndroidState, TitleScene::kBackClosesCharacters);
        }
        for (engine::Menu* menu : allMenus()) EXPECT_NE(menu->getPositionY(), 0) << overlay;
        h.back();
        // The state changes with the key press itself, not at the end of the slide; otherwise a
        // second Back could act on an overlay that is already closing.
        EXPECT_EQ(TitleScene::_mAndroidState, TitleScene::kBackIgnored) << overlay;
        EXPECT_FALSE(h.stage().quitRequested());
        // A second Back while the title slides in again does nothing.
        h.back();
        EXPECT_FALSE(h.stage().quitRequested());
        ASSERT_TRUE(
            h.runUntil([] { return TitleScene::_mAndroidState == TitleScene::kBackQuits; }, 0.6 + kTolerance))
            << overlay;
        for (engine::Menu* menu : allMenus()) EXPECT_EQ(menu->getPositionY(), 0);
    }
    // The sound belongs to the overlay's on-screen back button; closing by key stays silent.
    EXPECT_TRUE(h.sounds("Sound_BackButton.wav").empty());
}

TEST_F(Title, OpeningAnOverlayHidesTheInterfaceAndSilencesBack) {
    front::showTitle(h);
    front::tapNode(h, front::optionsButton());
    EXPECT_EQ(h.sounds("Sound_Button.wav").size(), 1u);
    EXPECT_EQ(TitleScene::_mAndroidState, TitleScene::kBackIgnored);
    // Pressed in mid-slide, Back must neither quit nor close an overlay that has not arrived yet.
    h.back();
    EXPECT_FALSE(h.stage().quitRequested());
    EXPECT_TRUE(h.runUntil([] { return TitleScene::_mAndroidState == TitleScene::kBackClosesOptions; },
                           0.6 + kTolerance));
    for (engine::Menu* menu : TitleScene::_topMenus) EXPECT_EQ(menu->getPositionY(), 320);
    for (engine::Menu* menu : TitleScene::_bottompMenus) EXPECT_EQ(menu->getPositionY(), -320);
    // Hidden means raised by 320 plus the full height of the picture at scale 4, so the distance
    // follows the picture's size.
    EXPECT_FLOAT_EQ(TitleScene::_titleSpr->getPositionY(),
                    TitleScene::_titleHeight + 320 + 4 * TitleScene::_titleSpr->getContentSize().height);
}

TEST_F(Title, RankShowsLeaderboardsOnlyWhenSignedIn) {
    for (bool signedIn : {false, true}) {
        GameHarness::Options options;
        options.signedIn = signedIn;
        // Whether the player is signed in is chosen when the harness is built, so each round makes
        // its own instead of using the fixture's.
        GameHarness g(options);
        g.setPlayedBefore();
        front::showTitle(g);
        // Forgets the host calls of the opening, so the counts below come from the tap alone.
        g.host().clear();
        front::tapNode(g, front::rankButton());
        EXPECT_EQ(callsTo(g, "showLeaderboards"), signedIn ? 1 : 0);
        // A player who is not signed in is asked to sign in, and the leaderboards do not open in
        // the same tap.
        EXPECT_EQ(callsTo(g, "signIn"), signedIn ? 0 : 1);
        EXPECT_EQ(g.sounds("Sound_Button.wav").size(), 1u);
    }
}

TEST_F(Title, PlayFadesOutSavesTheBoxAndStartsTheIntro) {
    h.setStore("Box_Time", 500);
    h.setStore("GameTime", "1800000000");
    front::showTitle(h);
    // Taken before the tap, because the 0.8 s of the fade count from the press and not from the
    // launch.
    const double pressed = h.time();
    front::tapNode(h, front::playButton());
    EXPECT_EQ(h.sounds("Sound_StartButton.wav").size(), 1u);
    EXPECT_EQ(h.audio().calls().back().op, "stopMusic");
    EXPECT_EQ(TitleScene::_mAndroidState, TitleScene::kBackIgnored);

    runTo(h, pressed + 0.8 - kTolerance);
    EXPECT_EQ(topLayer(h), "TitleScene");
    // Two frames of slack for the intro to replace the title.
    runTo(h, pressed + 0.8 + 2 * GameHarness::kFrame);
    EXPECT_EQ(topLayer(h), "IntroScene");
    // The static pointer is cleared when the title goes, so that code running later cannot reach a
    // scene that no longer exists.
    EXPECT_EQ(TitleScene::_main_Self, nullptr);
    // The box waited about 3 s of its 500 on the title; the pair was stored on leaving.
    const int left = h.store().getInt("Box_Time");
    // The box has ticked since the launch, so a press at 3.0 s stores about 500 - 3 = 497. The
    // margin of 1 covers a tick falling close to the change of scene.
    EXPECT_NEAR(left, 500 - static_cast<int>(pressed + 0.8), 1);
    EXPECT_NEAR(std::stol(h.store().getString("GameTime")), 1'800'000'000 + static_cast<long>(pressed + 0.8),
                1);
}

TEST(TitleFirstVisits, BeforeTheTutorialTheBoxStaysHiddenAndNotificationsOff) {
    GameHarness h;
    front::showTitle(h);
    // A whole second more than the slide needs, so a box that only fades in late would be noticed.
    h.run(1);
    EXPECT_FALSE(h.store().getBool("TUTORIAL"));
    EXPECT_EQ(TitleScene::_coinBoxBt->getOpacity(), 0);
    EXPECT_FALSE(TitleScene::_coinBoxBt->isEnabled());
    EXPECT_EQ(TitleScene::_coinTimeText->getOpacity(), 0);
    EXPECT_FALSE(h.store().getBool("NotificationQuestion"));
    EXPECT_FALSE(h.store().getBool("SetNotification"));
    EXPECT_FALSE(OptionLayer::_notifiBt->isEnabled());
}

TEST(TitleFirstVisits, FirstVisitAfterTheTutorialSwitchesNotificationsOnOnce) {
    GameHarness h;
    h.setPlayedBefore();
    h.launch(AppDelegate::FirstScene::Title);
    // The slide starts at 2.22 s; the notification step follows 0.4 s later.
    runTo(h, 2.22 + kTolerance);
    // The tutorial alone makes the switch usable; it still shows "off" until the step 0.4 s later
    // turns it on.
    EXPECT_TRUE(OptionLayer::_notifiBt->isEnabled());
    EXPECT_EQ(OptionLayer::_notifiBt->pictureName(), "OptionLayer_NotificationOffButton_0.png");
    EXPECT_FALSE(h.store().getBool("NotificationQuestion"));
    runTo(h, 2.62 + kTolerance);
    EXPECT_TRUE(h.store().getBool("NotificationQuestion"));
    EXPECT_TRUE(h.store().getBool("SetNotification"));
    EXPECT_EQ(OptionLayer::_notifiBt->pictureName(), "OptionLayer_NotificationOnButton_0.png");

    // The player switches them off; later visits leave that alone.
    h.setStore("SetNotification", false);
    // The stored NotificationQuestion outlives the restart and keeps the step from running again,
    // which would overwrite the player's choice.
    h.restartProgram();
    front::showTitle(h);
    h.run(1);
    EXPECT_FALSE(h.store().getBool("SetNotification"));
    EXPECT_EQ(OptionLayer::_notifiBt->pictureName(), "OptionLayer_NotificationOffButton_0.png");
    EXPECT_TRUE(OptionLayer::_notifiBt->isEnabled());
}

TEST_F(Title, ReturningWithTheCharactersRequestOpensTheSelectionAtOnce) {
    h.launch(AppDelegate::FirstScene::Title);
    // Setting the request after the launch is early enough, because the title acts on it only at
    // 1.2 s.
    InfoData::getInstance()->setTitleSceneCharacterViewOn(true);
    runTo(h, 1.2 + kTolerance);
    // The request is used up when it is read, so the next visit opens in the usual way.
    EXPECT_FALSE(InfoData::getInstance()->getTitleSceneCharacterViewOn());
    EXPECT_TRUE(h.sounds("Sound_Title.wav").empty());
    // The bounce and its sound are skipped: the picture goes straight to full size and waits in
    // its hidden place above.
    EXPECT_EQ(TitleScene::_titleSpr->getScale(), 4);
    const float hidden = TitleScene::_titleHeight + 320 + 4 * TitleScene::_titleSpr->getContentSize().height;
    EXPECT_FLOAT_EQ(TitleScene::_titleSpr->getPositionY(), hidden);
    int music = 0;
    for (const auto& call : h.audio().calls()) {
        if (call.op == "playMusic") {
            ++music;
            // Music starts at 1.2 s, as there is no bounce to wait for. The count below makes sure
            // that it is not started a second time at the usual 2.22 s.
            EXPECT_NEAR(call.time, 1.2, kTolerance);
        }
    }
    EXPECT_EQ(music, 1);

    runTo(h, 1.6 + kTolerance);
    EXPECT_EQ(TitleScene::_mAndroidState, TitleScene::kBackClosesCharacters);
    // The title and its menus were never shown, so opening the selection must leave them where
    // they are.
    EXPECT_FLOAT_EQ(TitleScene::_titleSpr->getPositionY(), hidden);
    for (engine::Menu* menu : TitleScene::_bottompMenus) EXPECT_EQ(menu->getPositionY(), -320);
    EXPECT_EQ(TitleScene::_coinBoxBt->getOpacity(), 0);

    // This Back brings the interface in for the first time on this visit, and it has to end in the
    // same resting state as a normal opening.
    h.back();
    ASSERT_TRUE(
        h.runUntil([] { return TitleScene::_mAndroidState == TitleScene::kBackQuits; }, 0.6 + kTolerance));
    EXPECT_EQ(TitleScene::_titleSpr->getPositionY(), TitleScene::_titleHeight);
}

}  // namespace
