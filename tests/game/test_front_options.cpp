// The options overlay: its layout, opening and closing, the three switches and what they
// store, and the more-games button.

#include <gtest/gtest.h>

#include "engine/data/Store.h"
#include "tests/support/FrontHelpers.h"

namespace {

using front::kTolerance;

using OL = OptionLayer;

// Opens the options overlay on a shown title and taps its buttons, then compares three things that
// must move together: the stored setting, the button's picture and the recorded sounds. The
// fixture starts from a player who has finished the tutorial and has the notification step behind
// them, so the title's opening leaves SetNotification alone. Calling open first also empties the
// audio record, so that later checks see only what the presses cause. Picture names end in 0 for
// the normal look, 1 for pressed and 2 for disabled.
class Options : public ::testing::Test {
protected:
    void SetUp() override {
        h.setPlayedBefore();
        h.setStore("NotificationQuestion", true);
    }
    void open() {
        front::showTitle(h);
        front::openOptions(h);
        h.audio().clear();
    }
    void press(engine::Button* button) { front::tapNode(h, button); }
    // Joins each operation and its file with a space, so a call without a file keeps a trailing
    // one, as in "stopMusic ". The order of the calls is kept and is part of what the tests
    // compare.
    std::vector<std::string> audioOps() const {
        std::vector<std::string> out;
        for (const auto& call : const_cast<GameHarness&>(h).audio().calls())
            out.push_back(call.op + " " + call.file);
        return out;
    }
    GameHarness h;
};

TEST_F(Options, OpensIntoPlaceAndClosesAgain) {
    front::showTitle(h);
    const engine::Size win = h.stage().getWinSize();
    // While closed, the overlay is parked 320 above its place, transparent and with its menus off,
    // so it cannot take taps meant for the title.
    EXPECT_EQ(OL::_backBt->getPositionY(), win.height + 320);
    for (const auto& child : OL::_opLy->getChildren()) EXPECT_EQ(child->getOpacity(), 0);
    for (engine::Menu* menu : OL::_opLy_ButtonMenus) EXPECT_FALSE(menu->isEnabled());

    front::openOptions(h);
    EXPECT_EQ(OL::_backBt->getPosition(), (engine::Vec2{0, win.height}));
    for (const auto& child : OL::_opLy->getChildren()) EXPECT_EQ(child->getOpacity(), 255);
    for (engine::Menu* menu : OL::_opLy_ButtonMenus) EXPECT_TRUE(menu->isEnabled());
    ASSERT_EQ(OL::_opLy_ButtonMenus.size(), 6u);
    const float switchWidth = OL::_sfxBt->getContentSize().width;
    // The switches share one height, and the outer two stand one switch width plus 72 to either
    // side of the middle one, so a change of picture size moves them.
    const float switchY = 584 + OL::_sfxBt->getContentSize().height / 2;
    EXPECT_EQ(OL::_sfxBt->getPosition(), (engine::Vec2{win.width / 2, switchY}));
    EXPECT_EQ(OL::_musicBt->getPosition(), (engine::Vec2{win.width / 2 - switchWidth - 72, switchY}));
    EXPECT_EQ(OL::_notifiBt->getPosition(), (engine::Vec2{win.width / 2 + switchWidth + 72, switchY}));

    press(OL::_backBt);
    EXPECT_EQ(h.sounds("Sound_BackButton.wav").size(), 1u);
    // Closing turns Back off at once, and it comes back as "quit" only when the title has
    // returned. A hasty second press therefore cannot end the program.
    EXPECT_EQ(TitleScene::_mAndroidState, TitleScene::kBackIgnored);
    for (engine::Menu* menu : OL::_opLy_ButtonMenus) EXPECT_FALSE(menu->isEnabled());
    h.run(0.4 + kTolerance);
    EXPECT_EQ(OL::_backBt->getPositionY(), win.height + 320);
    for (const auto& child : OL::_opLy->getChildren()) EXPECT_EQ(child->getOpacity(), 0);
    EXPECT_TRUE(h.runUntil([] { return TitleScene::_mAndroidState == TitleScene::kBackQuits; }, 0.3));
}

TEST_F(Options, SwitchesShowTheStoredStateWhenBuilt) {
    h.setStore("SetSound_Music", false);
    h.setStore("SetNotification", true);
    // The overlay is never opened here: its pictures are chosen from the store when the title is
    // built, so the values must be stored before the launch.
    h.launch(AppDelegate::FirstScene::Title);
    EXPECT_EQ(OL::_musicBt->pictureName(), "OptionLayer_MusicOffButton_0.png");
    EXPECT_EQ(OL::_sfxBt->pictureName(), "OptionLayer_SFX_OnButton_0.png");
    EXPECT_EQ(OL::_notifiBt->pictureName(), "OptionLayer_NotificationOnButton_0.png");
    EXPECT_EQ(OL::_musicBt->getSelectedImage()->pictureName(), "OptionLayer_MusicOffButton_1.png");
}

TEST_F(Options, MusicSwitchStopsAtOnceAndRestartsFromTheTop) {
    open();
    press(OL::_musicBt);
    EXPECT_FALSE(h.store().getBool("SetSound_Music"));
    EXPECT_EQ(OL::_musicBt->pictureName(), "OptionLayer_MusicOffButton_0.png");
    // The click comes first and the stop follows in the same press, with no fade between them.
    EXPECT_EQ(audioOps(), (std::vector<std::string>{"playEffect Sound_Button.wav", "stopMusic "}));

    h.audio().clear();
    press(OL::_musicBt);
    EXPECT_TRUE(h.store().getBool("SetSound_Music"));
    EXPECT_EQ(OL::_musicBt->pictureName(), "OptionLayer_MusicOnButton_0.png");
    // Switching on starts the track anew with playMusic, not resumeMusic, and then sets its volume
    // again.
    EXPECT_EQ(audioOps(),
              (std::vector<std::string>{"playEffect Sound_Button.wav",
                                        "playMusic GamePlay_Background_BGM.mp3", "setMusicVolume "}));
    // The last call is the volume; the small margin allows for 0.6 having no exact binary form.
    EXPECT_NEAR(h.audio().calls().back().value, 0.6, 1e-6);

    // Flushed: the next run of the program reads it.
    press(OL::_musicBt);
    h.restartProgram();
    EXPECT_FALSE(h.store().getBool("SetSound_Music"));
}

TEST_F(Options, EffectsSwitchIsSilentGoingOffAndClicksComingOn) {
    open();
    press(OL::_sfxBt);
    EXPECT_FALSE(h.store().getBool("SetSound_SFX"));
    EXPECT_EQ(OL::_sfxBt->pictureName(), "OptionLayer_SFX_OffButton_0.png");
    // The new setting already governs the switch's own click, which is why going off is silent and
    // coming on is heard.
    EXPECT_TRUE(h.sounds().empty());
    // With effects off, the other switches are silent too.
    press(OL::_musicBt);
    EXPECT_TRUE(h.sounds().empty());

    press(OL::_sfxBt);
    EXPECT_TRUE(h.store().getBool("SetSound_SFX"));
    EXPECT_EQ(OL::_sfxBt->pictureName(), "OptionLayer_SFX_OnButton_0.png");
    // One click for three presses: only the last was made with effects on.
    EXPECT_EQ(h.effectNames(), (std::vector<std::string>{"Sound_Button.wav"}));
    h.restartProgram();
    EXPECT_TRUE(h.store().getBool("SetSound_SFX"));
}

TEST_F(Options, NotificationSwitchTogglesTheStoredWish) {
    open();
    ASSERT_TRUE(OL::_notifiBt->isEnabled());
    const bool before = h.store().getBool("SetNotification");
    for (int i = 1; i <= 2; ++i) {
        press(OL::_notifiBt);
        // The first press flips the starting value and the second restores it, so the test holds
        // whichever way the setting begins.
        const bool on = i % 2 == 1 ? !before : before;
        EXPECT_EQ(h.store().getBool("SetNotification"), on);
        EXPECT_EQ(OL::_notifiBt->pictureName(),
                  on ? "OptionLayer_NotificationOnButton_0.png" : "OptionLayer_NotificationOffButton_0.png");
    }
    EXPECT_EQ(h.sounds("Sound_Button.wav").size(), 2u);
}

// Uses a bare harness because the fixture would mark the tutorial as done. The tap on the disabled
// switch must neither store anything nor click.
TEST(OptionsBeforeTheTutorial, NotificationSwitchStaysDisabled) {
    GameHarness h;
    front::showTitle(h);
    front::openOptions(h);
    EXPECT_FALSE(OL::_notifiBt->isEnabled());
    EXPECT_EQ(OL::_notifiBt->pictureName(), "OptionLayer_NotificationOnButton_2.png");
    front::tapNode(h, OL::_notifiBt);
    EXPECT_FALSE(h.store().getBool("SetNotification"));
    EXPECT_EQ(h.sounds("Sound_Button.wav").size(), 1u);  // the title's options button only
}

TEST_F(Options, MoreGamesOpensTheConfiguredStorePage) {
    open();
    // Drops the host calls made while the title opened, so that exactly one remains to be counted.
    h.host().clear();
    press(OL::_moreGameBt);
    const auto opened = h.host().callsTo("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args.at(0), OL::moreGamesAddress());
    // The check above compares the address with its own source; this one makes sure that it is at
    // least a secure web address.
    EXPECT_EQ(std::string(OL::moreGamesAddress()).rfind("https://", 0), 0u);
    EXPECT_EQ(h.effectNames(), (std::vector<std::string>{"Sound_Button.wav"}));
}

}  // namespace
