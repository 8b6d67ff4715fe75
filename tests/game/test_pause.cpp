// Pause and resume through the pause overlay: everything that ran stands still and carries on
// from where it stood, the switches store at once, and the main menu leaves the game.

#include <gtest/gtest.h>

#include <map>

#include "engine/audio/RecordingAudio.h"
#include "engine/time/Scheduler.h"
#include "tests/game/DeathFixture.h"

namespace {

// Drives the pause overlay as a player would, by tapping UILayer's static buttons or pressing
// Back, and then steps time. The outcome is read from GamePlayScene's static states, the stored
// settings, the audio record and the nodes on the stage. The overlay's buttons stay disabled until
// its fade of 0.3 is over, so a test that taps one of them first goes through pauseAndWait, unless
// it resumes from a long pause or tests the early tap itself.
class Pause : public DeathTest {
protected:
    void SetUp() override {
        DeathTest::SetUp();
        // Set after the base's own setup so that this value holds; tests that need the music off
        // store false again themselves.
        h.setStore("SetSound_Music", true);
    }
    // Presses the HUD's pause button and waits until the overlay's buttons are usable.
    void pauseAndWait() {
        death::tapNode(h, UILayer::_pauseBt);
        // A failed ASSERT only leaves this helper: the test is marked as failed, but its body
        // carries on after the call.
        ASSERT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPaused);
        // The extra frame lets the step that enables the buttons at the end of the fade run.
        runFor(0.3 + kFrame);
        ASSERT_TRUE(UILayer::_resumeBt->isEnabled());
    }
    bool overlayShown() const { return GameHarness::isShown(UILayer::_pauseLy); }
    std::string normalPicture(const engine::Button* button) const {
        return button->getNormalImage()->pictureName();
    }
    size_t audioCalls(const std::string& op, const std::string& file = {}) {
        size_t n = 0;
        // An empty file name matches calls with any file. Each match adds true, which counts as 1.
        for (const auto& call : h.audio().calls()) n += call.op == op && (file.empty() || call.file == file);
        return n;
    }

    // Where every node of the play field and the HUD stands, and what it shows.
    std::map<const engine::Node*, std::string> snapshot() const {
        std::map<const engine::Node*, std::string> out;
        for (engine::Node* node : h.findAll([](engine::Node*) { return true; })) {
            // The overlay and its direct children fade in during the pause, so they would differ
            // between two snapshots of a game that stands still.
            if (node == UILayer::_pauseLy || node->getParent() == UILayer::_pauseLy) continue;
            const engine::Vec2 p = node->getPosition();
            // Positions, scale and rotation are rounded to three decimals, so smaller changes do
            // not show in the comparison.
            out[node] = engine::format("%s %.3f %.3f %.3f %.3f %d", node->pictureName().c_str(), p.x, p.y,
                                       node->getScaleX(), node->getRotation(), node->getOpacity());
        }
        return out;
    }
};

TEST_F(Pause, FreezesEveryRunningActionAndScheduleAndResumeCarriesOn) {
    play();
    ASSERT_TRUE(runUntil([&] { return standing(); }));
    // Gives the block the colour of the current bullet, so that the shot breaks it and scores 1
    // once play goes on.
    game().blocks().front()->setCapsuleColorNumber(game().nowBulletNumber());
    fire();
    ASSERT_TRUE(runUntil([&] { return !game().bullets().empty(); }, 1));
    reload();  // the magazine slides
    runFor(2 * kFrame);
    // The bullet must still be in flight, or there would be no running movement for the pause to
    // stop.
    ASSERT_FALSE(game().bullets().empty());
    const float bulletY = game().bullets().front()->getPositionY();
    const size_t blocks = game().blocks().size();

    death::tapNode(h, UILayer::_pauseBt);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPaused);
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackResumes);
    EXPECT_TRUE(h.stage().scheduler().isTargetPaused(&game()));
    EXPECT_TRUE(overlayShown());
    EXPECT_FALSE(UILayer::_playLy->isVisible());

    const auto frozen = snapshot();
    // Twice as long as the longest wait after the resume, so a bullet or timer that still ran
    // would have finished by then.
    runFor(6);
    const auto later = snapshot();
    // Goes through the nodes of the first snapshot, so one that vanished is reported; a node that
    // only appears later is not compared.
    for (const auto& [node, state] : frozen) {
        const auto it = later.find(node);
        ASSERT_NE(it, later.end()) << state << " went away during the pause";
        EXPECT_EQ(it->second, state);
    }
    // bulletY was read before the tap, so this exact comparison also shows that the bullet did not
    // move while the pause was being pressed.
    EXPECT_EQ(game().bullets().front()->getPositionY(), bulletY);
    EXPECT_EQ(game().score(), 0);

    death::tapNode(h, UILayer::_resumeBt);
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(UILayer::_playLy->isVisible());
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPlaying);
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackPausesPlay);
    EXPECT_FALSE(h.stage().scheduler().isTargetPaused(&game()));
    // The bullet flies on, the hit test breaks the block, and the column's timer runs again.
    ASSERT_TRUE(runUntil([&] { return game().score() == 1; }, 1));
    // The broken block has to be replaced, which brings the count back to what it was before the
    // shot.
    EXPECT_TRUE(runUntil([&] { return game().blocks().size() == blocks; }, 3));
}

TEST_F(Pause, TheOverlayFadesInAndItsButtonsWaitForTheFade) {
    play();
    death::tapNode(h, UILayer::_pauseBt);
    // Takes off one frame for the tap itself, so that the times below count from the press.
    const double paused = h.time() - kFrame;
    for (const auto& child : UILayer::_pauseLy->getChildren()) EXPECT_LT(child->getOpacity(), 255);
    runUntilTime(paused + 0.15);
    death::tapNode(h, UILayer::_resumeBt);  // too early: nothing
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPaused);
    // The buttons must still be off two frames before 0.3 and on one frame after it, which pins
    // the moment to within three frames.
    runUntilTime(paused + 0.3 - 2 * kFrame);
    EXPECT_FALSE(UILayer::_resumeBt->isEnabled());
    runUntilTime(paused + 0.3 + kFrame);
    for (const engine::Button* button :
         {UILayer::_musicBt, UILayer::_sfxBt, UILayer::_mainMenuBt, UILayer::_resumeBt})
        EXPECT_TRUE(button->isEnabled());
    for (const auto& child : UILayer::_pauseLy->getChildren()) EXPECT_EQ(child->getOpacity(), 255);
}

TEST_F(Pause, BackClosesTheOverlayAndAQuickResumeLeavesItsButtonsOff) {
    play();
    death::tapNode(h, UILayer::_pauseBt);
    runFor(0.1);
    h.back();  // before the buttons were enabled
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPlaying);
    // Runs well past the 0.3 at which the buttons would have been enabled, to show that closing
    // the overlay also cancels that step.
    runFor(1);
    EXPECT_FALSE(UILayer::_resumeBt->isEnabled());
    for (const auto& child : UILayer::_pauseLy->getChildren()) EXPECT_EQ(child->getOpacity(), 0);

    // The next pause works as the first did.
    pauseAndWait();
    h.back();
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPlaying);
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackPausesPlay);
}

TEST_F(Pause, TheSwitchesShowAndStoreTheSettingsAtOnce) {
    h.setStore("SetSound_Music", false);
    play();
    pauseAndWait();
    EXPECT_EQ(normalPicture(UILayer::_musicBt), "OptionLayer_MusicOffButton_0.png");
    EXPECT_EQ(normalPicture(UILayer::_sfxBt), "OptionLayer_SFX_OnButton_0.png");

    // Music on: stored at once, and the paused game's music starts again at the play volume.
    h.audio().clear();
    death::tapNode(h, UILayer::_musicBt);
    EXPECT_TRUE(death::onDisk(h, "SetSound_Music").asBool());
    EXPECT_EQ(normalPicture(UILayer::_musicBt), "OptionLayer_MusicOnButton_0.png");
    EXPECT_EQ(UILayer::_musicBt->getSelectedImage()->pictureName(), "OptionLayer_MusicOnButton_1.png");
    EXPECT_EQ(audioCalls("playMusic", "GamePlay_Background_BGM.mp3"), 1u);
    EXPECT_FLOAT_EQ(h.audio().getMusicVolume(), 0.3f);
    EXPECT_EQ(h.sounds("Sound_Button.wav").size(), 1u);

    death::tapNode(h, UILayer::_musicBt);
    EXPECT_FALSE(death::onDisk(h, "SetSound_Music").asBool());
    EXPECT_EQ(normalPicture(UILayer::_musicBt), "OptionLayer_MusicOffButton_0.png");
    EXPECT_EQ(audioCalls("stopMusic"), 1u);

    // Effects off is silent; on again is heard.
    const size_t before = h.sounds("Sound_Button.wav").size();
    death::tapNode(h, UILayer::_sfxBt);
    EXPECT_FALSE(death::onDisk(h, "SetSound_SFX").asBool());
    EXPECT_EQ(normalPicture(UILayer::_sfxBt), "OptionLayer_SFX_OffButton_0.png");
    EXPECT_EQ(h.sounds("Sound_Button.wav").size(), before);
    death::tapNode(h, UILayer::_sfxBt);
    EXPECT_TRUE(death::onDisk(h, "SetSound_SFX").asBool());
    EXPECT_EQ(normalPicture(UILayer::_sfxBt), "OptionLayer_SFX_OnButton_0.png");
    EXPECT_EQ(h.sounds("Sound_Button.wav").size(), before + 1);

    // Still paused throughout.
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPaused);
}

TEST_F(Pause, MusicSwitchedOnDuringTheCountdownPauseWaitsForPlay) {
    h.startGame();
    // The button pointer is checked for null first, as the HUD may not have been built yet. The
    // game is left in its countdown because play() is not called.
    ASSERT_TRUE(runUntil([] { return UILayer::_pauseBt && UILayer::_pauseBt->isEnabled(); }, 5));
    h.setStore("SetSound_Music", false);
    pauseAndWait();
    h.audio().clear();
    death::tapNode(h, UILayer::_musicBt);
    EXPECT_TRUE(h.store().getBool("SetSound_Music"));
    // The setting is stored, but no music starts, because play has not begun.
    EXPECT_EQ(audioCalls("playMusic"), 0u);
}

TEST_F(Pause, MainMenuLeavesWithoutBankingTheGamesCoins) {
    // 9 coins are banked and 5 are collected in the game; leaving by the menu must keep 9, not
    // make it 14.
    h.setStore("GameCoin", 9);
    play();
    setGameCoins(5);
    pauseAndWait();
    h.audio().clear();
    death::tapNode(h, UILayer::_mainMenuBt);
    const double pressed = h.time() - kFrame;
    EXPECT_FALSE(UILayer::_resumeBt->isEnabled());
    EXPECT_EQ(audioCalls("stopMusic"), 1u);
    h.back();  // Back during the fade neither resumes nor leaves twice
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPaused);
    // The button was disabled by the tap on the main menu, so this tap has to be ignored.
    death::tapNode(h, UILayer::_resumeBt);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPaused);

    // The game is still there two frames before 0.8 and gone two frames after it, with the title
    // scene on top.
    runUntilTime(pressed + 0.8 - 2 * kFrame);
    ASSERT_NE(h.game(), nullptr);
    runUntilTime(pressed + 0.8 + 2 * kFrame);
    EXPECT_EQ(h.game(), nullptr);
    EXPECT_EQ(h.stage().topLayer()->typeName(), "TitleScene");
    EXPECT_EQ(h.store().getInt("GameCoin"), 9);
}

}  // namespace
