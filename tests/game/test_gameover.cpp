// The game-over view: its count-out, the skip, the "NEW" marks, the records it stores and
// submits, its five buttons, and Back while it runs and after.

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudio.h"
#include "game/data/InfoData.h"
#include "game/screens/TitleScene.h"
#include "tests/game/DeathFixture.h"
#include "tests/game/HudFixture.h"

namespace {

using death::kCountOut;
using death::kViewStepA;

// From step A: the score line takes the score (step C), the buttons come (step D).
constexpr double kStepC = 0.8 + 1.26;
// Works out to 4.24 s after step A. The buttons then fade in for 0.4 s, which ends at 4.64 s, when
// the count-out is over.
constexpr double kStepD = kStepC + 2.18;

// The helpers drive UILayer directly, without a gameplay scene. What the HUD asks of its delegate
// is read back from d, and what it asks of the platform and the audio from the recorders in h.
class HudGameOver : public HudTest {
protected:
    // A death that goes straight to the view (no continue can be paid). Returns its moment.
    double gameOver(int score, int combo = 0, int earned = 0) {
        // The score is not an argument of the start actions, so it has to be set before them. Note
        // also the swapped order below: action B takes the earned coins before the combo, while
        // this helper takes the combo first.
        UILayer::setScoreChange(score);
        UILayer::onGameOverStartActionA();
        // No frame runs between the two actions, so this one moment is the origin for all the
        // view's times. Step A follows kViewStepA later.
        const double t = h.time();
        UILayer::onGameOverStartActionB(0, earned, combo);
        return t;
    }
    std::vector<RecordingPlatformHost::Call> submissions() { return h.host().callsTo("submitScore"); }
    // Not the opposite of anyButtonEnabled(). With one button of the five enabled this is false
    // and the other is true, so a test that wants every button off has to expect
    // anyButtonEnabled() to be false.
    bool buttonsEnabled() const {
        const auto buttons = UILayer::gameOverButtons();
        return std::all_of(buttons.begin(), buttons.end(),
                           [](const engine::Button* b) { return b->isEnabled(); });
    }
    bool anyButtonEnabled() const {
        const auto buttons = UILayer::gameOverButtons();
        return std::any_of(buttons.begin(), buttons.end(),
                           [](const engine::Button* b) { return b->isEnabled(); });
    }
    // Until the buttons are usable; returns the moment of step A.
    double runToTheButtons(int score = 3, int combo = 0) {
        // Times are absolute harness times, not delays. The extra frame below makes sure the step
        // that falls exactly on the end of the count-out has already run.
        const double a = gameOver(score, combo) + kViewStepA;
        runUntilTime(a + kCountOut + kFrame);
        EXPECT_TRUE(buttonsEnabled());
        return a;
    }
    // Gives one entry for each recorded call of that kind, in call order, so the size is the
    // number of calls since the recorder was last cleared.
    std::vector<std::string> audioOps(const std::string& op) {
        std::vector<std::string> out;
        for (const auto& call : h.audio().calls()) {
            if (call.op == op) out.push_back(call.file);
        }
        return out;
    }
};

TEST_F(HudGameOver, CountsOutLineByLineAndOffersTheButtonsAfter4Point64Seconds) {
    const double t0 = gameOver(42, 5, 3);
    EXPECT_TRUE(GameHarness::isShown(UILayer::_gameoverLy));
    // Asserted rather than expected, because front() on the next line needs an entry. The combo
    // and coin texts below are already final here, before any time has passed; the count-out only
    // fades them in.
    ASSERT_EQ(soundTimes("Sound_GameOver.wav").size(), 1u);
    EXPECT_NEAR(soundTimes("Sound_GameOver.wav").front(), t0, kTolerance);
    EXPECT_EQ(UILayer::_gameoverComboText->getString(), "5");
    EXPECT_EQ(UILayer::_gameoverCoinText->getString(), "+3");

    engine::Node* title = UILayer::_gameoverLy->getChildByName("GameOverText");
    // The title's drop ends 0.92 s after the start, well before step A, and leaves it at its
    // resting height.
    runUntilTime(t0 + 0.52 + 0.4 + kFrame);
    EXPECT_FLOAT_EQ(title->getPositionY(), 816);

    const double a = t0 + kViewStepA;
    // Looking two frames before and one frame after pins the change to step A while leaving room
    // for frame rounding.
    runUntilTime(a - 2 * kFrame);
    EXPECT_FALSE(UILayer::_gameoverActionEnd->isEnabled());
    runUntilTime(a + kFrame);
    EXPECT_TRUE(UILayer::_gameoverActionEnd->isEnabled());
    ASSERT_EQ(d.count("backKey"), 1u);
    // Code 3 makes Back skip the count-out and code 4, at the end of this test, makes it leave.
    // The scene turns them into its states 8 and 4 into 9, as BackKeyStatesFromTheHud checks.
    EXPECT_EQ(d.of("backKey")[0].a, 3);
    EXPECT_NEAR(d.of("backKey")[0].time, a, kTolerance);

    // Each line appears at its moment: at full opacity one frame after it, not two before.
    engine::Node* panel =
        UILayer::_gameoverLy->getChildByName("GameOverView_Ly")->getChildByName("GameOverView");
    const double c = a + kStepC;
    // The entries must stay in rising time order, since the loop only moves the clock forward.
    // Counted from step A they fall at 0.3, 1.1, 2.96, 3.36, 3.76 and 4.64 s, each being the end
    // of a fade.
    const std::vector<std::pair<double, std::vector<const engine::Node*>>> lines = {
        {a + 0.3, {panel, panel->getChildren().front().get()}},
        {a + 0.8 + 0.3, {UILayer::_gameoverNowScoreText}},
        {c + 0.9, {UILayer::_bestInfoText, UILayer::_gameoverBestScoreText}},
        {c + 1.3, {UILayer::_comboInfoText, UILayer::_gameoverComboText}},
        {c + 1.7, {UILayer::_coinInfoText, UILayer::_gameoverCoinText}},
        {a + kStepD + 0.4,
         {UILayer::_gameoverHomeBt, UILayer::_gameoverRankBt, UILayer::_gameoverShareBt,
          UILayer::_gameoverRePlayBt, UILayer::_gameoverCharacterBt}},
    };
    for (const auto& [shownAt, nodes] : lines) {
        runUntilTime(shownAt - 2 * kFrame);
        EXPECT_FALSE(anyButtonEnabled()) << "at " << shownAt - a << " s after step A";
        // Below 255 rather than equal to 0, because two frames before its due time a node is
        // already most of the way through its fade.
        for (const engine::Node* node : nodes)
            EXPECT_LT(node->getOpacity(), 255) << "due at " << shownAt - a << " s after step A";
        runUntilTime(shownAt + kFrame);
        for (const engine::Node* node : nodes)
            EXPECT_EQ(node->getOpacity(), 255) << "due at " << shownAt - a << " s after step A";
    }

    EXPECT_EQ(UILayer::_gameoverNowScoreText->getString(), "42");
    EXPECT_FLOAT_EQ(UILayer::_gameoverNowScoreText->getScale(), 1.0f);

    // Step E, 4.64 s after step A, with the buttons' fade: Back leaves, the buttons work.
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_TRUE(buttonsEnabled());
    // The full-view skip button is switched off at the same moment as the five buttons come on, so
    // a later tap can no longer count as a skip.
    EXPECT_FALSE(UILayer::_gameoverActionEnd->isEnabled());
    EXPECT_EQ(d.of("backKey").back().a, 4);
    EXPECT_NEAR(d.of("backKey").back().time, a + kCountOut, kTolerance);
}

TEST_F(HudGameOver, TheScoreLineShowsTheWordFirstThenTheScoreWithAPop) {
    const double c = gameOver(1234) + kViewStepA + kStepC;
    runUntilTime(c - 2 * kFrame);
    EXPECT_EQ(UILayer::_gameoverNowScoreText->getString(), "SCORE");
    // Up to 1.2 in 0.14 s, back to 1.0 in 0.03 s, frame by frame.
    runUntilTime(c);
    // The expected scale follows two straight ramps. At t = 0.07 it is 1 + 0.2 * 0.5 = 1.1 on the
    // way up, at t = 0.155 it is 1.2 - 0.2 * 0.5 = 1.1 on the way down, and from 0.17 on it must
    // hold 1.0 until the loop ends.
    while (h.time() < c + 0.25) {
        const double t = h.time() - c;
        const double expected = t < 0.14   ? 1 + 0.2 * t / 0.14
                                : t < 0.17 ? 1.2 - 0.2 * (t - 0.14) / 0.03
                                           : 1.0;
        EXPECT_EQ(UILayer::_gameoverNowScoreText->getString(), "1234");
        EXPECT_NEAR(UILayer::_gameoverNowScoreText->getScale(), expected, 1e-3) << "at " << t;
        h.frames(1);
    }
}

TEST_F(HudGameOver, NewRecordsAreMarkedStoredAndSubmittedAtStepA) {
    struct Case {
        int storedBest, score, storedCombo, combo;
        bool newScore, newCombo;
    };
    // Score and combo are judged separately, and only a strictly higher value is a record. The
    // four rows cover neither, score alone, combo alone and both.
    const Case cases[] = {
        {10, 10, 3, 3, false, false},  // equal is not a record
        {10, 11, 3, 3, true, false},
        {10, 9, 3, 4, false, true},  // only the lower mark
        {0, 5, 0, 2, true, true},
    };
    for (const Case& k : cases) {
        const std::string what = engine::format("best %d, score %d, best combo %d, combo %d", k.storedBest,
                                                k.score, k.storedCombo, k.combo);
        // Each case writes its stored bests and then builds a new HUD, so no mark or text is left
        // over from the case before.
        h.setStore("Best_Score", k.storedBest);
        h.setStore("Best_Combo", k.storedCombo);
        buildHud();
        // Drops the calls of earlier cases, so that submissions() holds only what this game-over
        // sends.
        h.host().clear();
        const double a = gameOver(k.score, k.combo) + kViewStepA;
        // The label runs ahead of the store. With a stored best of 10 and a score of 11 it reads
        // 11 at once, while the store must still say 10 until step A.
        EXPECT_EQ(UILayer::_gameoverBestScoreText->getString(),
                  engine::format("%d", k.newScore ? k.score : k.storedBest))
            << what;

        runUntilTime(a - 2 * kFrame);
        EXPECT_TRUE(submissions().empty()) << what;
        EXPECT_EQ(h.store().getInt("Best_Score"), k.storedBest) << what;
        runUntilTime(a + kFrame);
        const int best = k.newScore ? k.score : k.storedBest;
        const int bestCombo = k.newCombo ? k.combo : k.storedCombo;
        EXPECT_EQ(h.store().getInt("Best_Score"), best) << what;
        EXPECT_EQ(h.store().getInt("Best_Combo"), bestCombo) << what;
        // Read from the saved file as well as through the store, so a record that was only set in
        // memory and not written out fails here.
        EXPECT_EQ(death::onDisk(h, "Best_Score").asInt(), best) << what;
        EXPECT_EQ(death::onDisk(h, "Best_Combo").asInt(), bestCombo) << what;

        // The order matters in the comparison: the score goes first to leaderboard 0, then the
        // combo to leaderboard 1, each with its value as decimal text. Without a record the list
        // stays empty and nothing may be sent.
        std::vector<std::vector<std::string>> expected;
        if (k.newScore) expected.push_back({InfoData::_ANDROID_LEADERBOARDS_KEY[0], std::to_string(k.score)});
        if (k.newCombo) expected.push_back({InfoData::_ANDROID_LEADERBOARDS_KEY[1], std::to_string(k.combo)});
        std::vector<std::vector<std::string>> submitted;
        for (const auto& call : submissions()) submitted.push_back(call.args);
        EXPECT_EQ(submitted, expected) << what;

        // The marks show and swing into their tilt; the others stay hidden.
        runUntilTime(a + kStepC + 1.34 + 0.18 + kFrame);
        EXPECT_EQ(UILayer::_newScore->isVisible(), k.newScore) << what;
        EXPECT_EQ(UILayer::_newCombo->isVisible(), k.newCombo) << what;
        // The tilt is the same for a hidden mark as for a shown one: the swing ends at -12 for
        // both, and only visibility tells whether there was a record.
        EXPECT_FLOAT_EQ(UILayer::_newScore->getRotation(), -12) << what;
        EXPECT_FLOAT_EQ(UILayer::_newCombo->getRotation(), -12) << what;
    }
}

TEST_F(HudGameOver, TheNewMarksSwingInAtTheirMoments) {
    h.setStore("Best_Combo", 1);
    buildHud();
    // Both marks are wanted here: 7 beats the stored score and 3 beats the stored combo of 1.
    const double c = gameOver(7, 3) + kViewStepA + kStepC;
    runUntilTime(c + 0.94 - 2 * kFrame);
    EXPECT_FALSE(UILayer::_newScore->isVisible());
    // The swing is caught in its first part, just past 0.03 s. A rotation below the final -12
    // shows that the mark overshoots and comes back instead of turning straight to its tilt.
    runUntilTime(c + 0.94 + 0.03 + kFrame / 4);
    EXPECT_TRUE(UILayer::_newScore->isVisible());
    EXPECT_LT(UILayer::_newScore->getRotation(), -12);  // swinging out towards -20
    // The combo's mark starts 0.4 s after the score's, at 1.34 s against 0.94 s, so it must still
    // be hidden here.
    runUntilTime(c + 1.34 - 2 * kFrame);
    EXPECT_FALSE(UILayer::_newCombo->isVisible());
    runUntilTime(c + 1.34 + kFrame);
    EXPECT_TRUE(UILayer::_newCombo->isVisible());
}

TEST_F(HudGameOver, TheCoinLineHasAPlusOnlyWhenCoinsWereEarned) {
    const std::pair<int, const char*> cases[] = {{0, "0"}, {1, "+1"}, {19, "+19"}};
    for (const auto& [earned, text] : cases) {
        buildHud();
        // The coin text is set when the view starts, so no time has to run before it is read.
        gameOver(1, 0, earned);
        EXPECT_EQ(UILayer::_gameoverCoinText->getString(), text);
    }
}

TEST_F(HudGameOver, ASkipRightAfterStepALeavesEverythingFinalAndTheRecordsStored) {
    h.setStore("Best_Score", 4);
    h.setStore("Best_Combo", 9);
    buildHud();
    const double a = gameOver(30, 12) + kViewStepA;
    // Two frames on, step A has run: the skip button is live and the records are already stored
    // and submitted. The skip therefore only has to finish the picture and must not submit a
    // second time.
    runUntilTime(a + 2 * kFrame);
    h.tap(UILayer::_uiWinSize.width / 2, 100);  // anywhere
    EXPECT_FALSE(UILayer::_gameoverActionEnd->isEnabled());
    EXPECT_EQ(soundTimes("Sound_BackButton.wav").size(), 1u);
    EXPECT_EQ(d.of("backKey").back().a, 4);

    const std::vector<const engine::Node*> lines{UILayer::_gameoverNowScoreText,  UILayer::_bestInfoText,
                                                 UILayer::_comboInfoText,         UILayer::_coinInfoText,
                                                 UILayer::_gameoverBestScoreText, UILayer::_gameoverComboText,
                                                 UILayer::_gameoverCoinText};
    // Used twice, right after the skip and again after the full count-out time, so a leftover step
    // that restarts a fade, resets a text or hides a mark is caught.
    const auto checkFinal = [&](const char* when) {
        for (const engine::Node* line : lines) {
            EXPECT_EQ(line->getOpacity(), 255) << when;
            EXPECT_TRUE(line->isVisible()) << when;
        }
        EXPECT_EQ(UILayer::_gameoverNowScoreText->getString(), "30") << when;
        EXPECT_FLOAT_EQ(UILayer::_gameoverNowScoreText->getScale(), 1.0f) << when;
        EXPECT_TRUE(buttonsEnabled()) << when;
        for (const engine::Button* button : UILayer::gameOverButtons())
            EXPECT_EQ(button->getOpacity(), 255) << when;
        EXPECT_TRUE(UILayer::_newScore->isVisible()) << when;
        EXPECT_FLOAT_EQ(UILayer::_newScore->getRotation(), -12) << when;
        EXPECT_TRUE(UILayer::_newCombo->isVisible()) << when;
    };
    checkFinal("right after the skip");
    EXPECT_EQ(h.store().getInt("Best_Score"), 30);
    EXPECT_EQ(h.store().getInt("Best_Combo"), 12);
    EXPECT_EQ(submissions().size(), 2u);

    // The steps of the count-out that were cut never come back.
    runFor(kCountOut + 1);
    checkFinal("after the count-out's time");
    size_t fours = 0;
    // Adds 1 for each report of code 4. The skip sends one itself, so a count of 2 would mean that
    // the count-out's own last step had still run.
    for (const auto& call : d.of("backKey")) fours += call.a == 4;
    EXPECT_EQ(fours, 1u);
    EXPECT_EQ(submissions().size(), 2u);
}

TEST_F(HudGameOver, TheSkipWorksOnlyDuringTheCountOut) {
    const double t0 = gameOver(3);
    runUntilTime(t0 + 1.0);
    h.tap(100, 100);
    // Called directly because a disabled button would swallow the tap. This shows that the method
    // itself does nothing before step A, and the second call below shows the same once the
    // count-out is over.
    UILayer::gameOverActionEndAction();
    EXPECT_TRUE(soundTimes("Sound_BackButton.wav").empty());
    EXPECT_EQ(d.count("backKey"), 0u);

    runUntilTime(t0 + kViewStepA + kCountOut + kFrame);
    UILayer::gameOverActionEndAction();
    EXPECT_TRUE(soundTimes("Sound_BackButton.wav").empty());
}

TEST_F(HudGameOver, HomeFadesOutAndLeavesOnceStoppingTheMusic) {
    runToTheButtons();
    // Clears the sounds of the count-out, so the counts below belong to the Home press alone.
    h.audio().clear();
    death::tapNode(h, UILayer::_gameoverHomeBt);
    // Takes off the frame the tap has used, so that the 0.8 s of the exit fade are measured from
    // the press.
    const double pressed = h.time() - kFrame;
    EXPECT_FALSE(anyButtonEnabled());
    EXPECT_EQ(d.of("backKey").back().a, 0);  // Back cannot start a second exit
    EXPECT_EQ(audioOps("stopMusic").size(), 1u);
    death::tapNode(h, UILayer::_gameoverHomeBt);  // disabled now

    runUntilTime(pressed + 0.8 - 2 * kFrame);
    EXPECT_EQ(d.count("leave"), 0u);
    runUntilTime(pressed + 0.8 + kFrame);
    EXPECT_EQ(d.count("leave"), 1u);
    // Runs on past the exit to show that neither the second tap nor a repeated step asks to leave
    // again.
    runFor(1);
    EXPECT_EQ(d.count("leave"), 1u);
    EXPECT_EQ(soundTimes("Sound_Button.wav").size(), 1u);
}

TEST_F(HudGameOver, HomeWithMusicOffLeavesTheMusicAlone) {
    // The stop depends on the stored music setting and is not made regardless; the button
    // otherwise works as usual.
    h.setStore("SetSound_Music", false);
    runToTheButtons();
    h.audio().clear();
    death::tapNode(h, UILayer::_gameoverHomeBt);
    EXPECT_TRUE(audioOps("stopMusic").empty());
}

TEST_F(HudGameOver, LeaderboardsShowWhenSignedInElseSignIn) {
    runToTheButtons();
    death::tapNode(h, UILayer::_gameoverRankBt);
    // A press while signed out only starts the sign-in. The leaderboards do not open by themselves
    // afterwards, so a second press is needed once signed in.
    EXPECT_EQ(h.host().callsTo("signIn").size(), 1u);
    EXPECT_TRUE(h.host().callsTo("showLeaderboards").empty());
    h.host().setSignedIn(true);
    death::tapNode(h, UILayer::_gameoverRankBt);
    EXPECT_EQ(h.host().callsTo("showLeaderboards").size(), 1u);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_EQ(soundTimes("Sound_Button.wav").size(), 2u);
}

TEST_F(HudGameOver, ShareHandsOnePictureOverAndTheButtonsComeBack) {
    runToTheButtons();
    death::tapNode(h, UILayer::_gameoverShareBt);
    EXPECT_EQ(h.host().callsTo("share").size(), 1u);
    // Sharing does not leave the view, so the buttons must be usable again; left disabled, they
    // would trap the player here.
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_EQ(d.count("leave"), 0u);
    EXPECT_EQ(d.count("restart"), 0u);
}

TEST_F(HudGameOver, PlayAgainRestartsOnce) {
    runToTheButtons();
    death::tapNode(h, UILayer::_gameoverRePlayBt);
    death::tapNode(h, UILayer::_gameoverRePlayBt);
    // The restart is asked for at the press, with no 0.8 s fade as for Home. The second tap finds
    // the buttons disabled and so adds neither a restart nor a sound.
    EXPECT_EQ(d.count("restart"), 1u);
    EXPECT_EQ(d.of("backKey").back().a, 0);
    EXPECT_FALSE(anyButtonEnabled());
    EXPECT_EQ(soundTimes("Sound_Button.wav").size(), 1u);
}

TEST_F(HudGameOver, CharactersAsksTheTitleForTheCharacterSelectionAndLeaves) {
    // InfoData is shared by the whole program, so the flag is cleared first; a value left by
    // another test would make the check below pass for nothing.
    InfoData::getInstance()->setTitleSceneCharacterViewOn(false);
    runToTheButtons();
    death::tapNode(h, UILayer::_gameoverCharacterBt);
    EXPECT_TRUE(InfoData::getInstance()->getTitleSceneCharacterViewOn());
    runFor(0.8 + kFrame);
    EXPECT_EQ(d.count("leave"), 1u);
}

TEST_F(HudGameOver, ButtonsPressedBeforeTheyAreEnabledDoNothing) {
    const double t0 = gameOver(3);
    runUntilTime(t0 + 1.0);  // the title is still dropping: nothing takes a press
    for (const engine::Button* button : UILayer::gameOverButtons()) death::tapNode(h, button);
    EXPECT_EQ(d.count("leave"), 0u);
    EXPECT_EQ(d.count("restart"), 0u);
    // Not even a record has gone out, because submitting waits for step A.
    EXPECT_TRUE(h.host().calls().empty());
    EXPECT_TRUE(soundTimes("Sound_Button.wav").empty());
    EXPECT_TRUE(soundTimes("Sound_BackButton.wav").empty());

    // During the count-out a press on a button is a tap on the view: it skips.
    runUntilTime(t0 + kViewStepA + kStepD + 0.2);
    // Taken 0.2 s into the buttons' 0.4 s fade, when Home can be partly seen but is not enabled.
    // The back sound without the button sound tells a skip from a press.
    death::tapNode(h, UILayer::_gameoverHomeBt);
    EXPECT_EQ(soundTimes("Sound_BackButton.wav").size(), 1u);
    EXPECT_TRUE(soundTimes("Sound_Button.wav").empty());
    // Longer than the 0.8 s exit fade, so a Home press that had slipped through would show up as a
    // leave.
    runFor(1);
    EXPECT_EQ(d.count("leave"), 0u);
}

// ---- through the scene: Back skips the count-out, then leaves

class SceneGameOver : public DeathTest {};

TEST_F(SceneGameOver, BackSkipsTheCountOutThenLeavesToTheTitle) {
    play();
    dieNow();
    ASSERT_TRUE(
        runUntil([] { return GamePlayScene::_mAndroidState == GamePlayScene::kBackSkipsCountOut; }, 5));
    // The first Back is spent on the skip. It leaves the scene in place, with the buttons on and
    // the state moved on so that the next Back leaves.
    h.back();
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackLeavesGameOver);
    EXPECT_TRUE(UILayer::_gameoverHomeBt->isEnabled());
    EXPECT_EQ(h.sounds("Sound_BackButton.wav").size(), 1u);

    h.back();
    h.back();  // a second Back during the fade does nothing more
    ASSERT_TRUE(runUntil([&] { return h.game() == nullptr; }, 1));
    EXPECT_EQ(h.stage().topLayer()->typeName(), "TitleScene");
}

TEST_F(SceneGameOver, CharactersOpensTheTitleWithTheCharacterSelection) {
    play();
    ASSERT_TRUE(dieAndWaitForTheButtons());
    death::tapNode(h, UILayer::_gameoverCharacterBt);
    ASSERT_TRUE(runUntil([&] { return h.game() == nullptr; }, 1));
    ASSERT_EQ(h.stage().topLayer()->typeName(), "TitleScene");
    // The title takes the request when its opening fade ends.
    EXPECT_TRUE(InfoData::getInstance()->getTitleSceneCharacterViewOn());
    // The flag going back to false is the sign that the title has taken the request, so it is not
    // opened again on a later visit.
    ASSERT_TRUE(runUntil([] { return !InfoData::getInstance()->getTitleSceneCharacterViewOn(); }, 3));
}

}  // namespace
