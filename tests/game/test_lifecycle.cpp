// The application delegate: the launch sequence, the background reminder and music, the
// return to the foreground.

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudio.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/hud/UILayer.h"
#include "tests/game/GameFixture.h"

namespace {

// Checks what the application does at launch, on going to the background and on coming back.
// Stored values are set before startGame, so they are in place when the launch runs; the tests
// then step through background, foreground and single frames. Results are read from the recorded
// host and audio calls and from GamePlayScene's static state.
std::vector<engine::RecordingAudio::Call> callsOf(const GameHarness& h, const std::string& op) {
    std::vector<engine::RecordingAudio::Call> out;
    // The const is cast off only to reach audio(); the loop just reads the record and returns
    // copies of the matches.
    for (const auto& call : const_cast<GameHarness&>(h).audio().calls()) {
        if (call.op == op) out.push_back(call);
    }
    return out;
}

TEST(Launch, RunsTheLaunchSequenceInOrder) {
    GameHarness h;
    h.startGame();
    EXPECT_EQ(h.host().calls().front().op, "deleteNotifications");
    EXPECT_FLOAT_EQ(h.stage().getAnimationInterval(), 1.0f / 60);

    const auto& calls = h.audio().calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "preloadMusic");
    EXPECT_EQ(calls[0].file, "GamePlay_Background_BGM.mp3");
    EXPECT_EQ(calls[1].op, "setMusicVolume");
    EXPECT_NEAR(calls[1].value, 0.6, 1e-6);
    const auto effects = callsOf(h, "preloadEffect");
    // The index checks below rely on all 49 entries being there; positions 0, 11, 20 and 48 sample
    // the preload order.
    ASSERT_EQ(effects.size(), 49u);
    EXPECT_EQ(effects.front().file, "Sound_Coin.wav");
    EXPECT_EQ(effects[11].file, "Sound_BloackStart.wav");
    EXPECT_EQ(effects[20].file, "Sound_GameOver.wav");
    EXPECT_EQ(effects.back().file, "Sound_Ch13_0.wav");

    // The direct start goes straight into a game.
    EXPECT_EQ(h.stage().topLayer()->typeName(), "GamePlayScene");
}

TEST(Launch, CharacterOptionPicksThePlayedCharacter) {
    GameHarness h;
    h.startGame(6);
    EXPECT_EQ(h.game()->characterNumber(), 6);
    EXPECT_NE(h.findByPicture("CharacterNormal_6_0.png"), nullptr);
}

struct ReminderCase {
    const char* name;
    int boxTime;
    // Held as text so that a case can store a word. The numeric values are measured against the
    // clock of 1'800'000'000 set in the test.
    std::string gameTime;  // relative to now unless it is not a number
    int expectedDelay;
};

class Reminder : public ::testing::TestWithParam<ReminderCase> {};

TEST_P(Reminder, WaitsForTheCoinBox) {
    const ReminderCase& c = GetParam();
    GameHarness h;
    h.setPlayedBefore();
    // Both flags are needed: with either one off, background schedules nothing.
    h.setStore("NotificationQuestion", true);
    h.setStore("SetNotification", true);
    h.setStore("Box_Time", c.boxTime);
    h.setStore("GameTime", c.gameTime);
    h.startGame();
    h.setClock(1'800'000'000);
    // Drops what the launch recorded, so the one scheduled reminder can only come from background.
    h.host().clear();
    h.background();
    const auto scheduled = h.host().callsTo("disposableNotification");
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].args, (std::vector<std::string>{"0", "Solider, Supplies just distributed!",
                                                           std::to_string(c.expectedDelay)}));
}

// A box time of 0 or -50 gives 7200. The others give the box time less the time since GameTime,
// but at least 300: 1000 - 100 = 900 stays, while 1000 - 900 = 100 is raised to 300. A GameTime
// ahead of the clock counts as no time passed, so 1000 stays whole and 120 becomes 300. A GameTime
// that is not a number also ends at 300.
INSTANTIATE_TEST_SUITE_P(Delays, Reminder,
                         ::testing::Values(ReminderCase{"BoxReady", 0, "1800000000", 7200},
                                           ReminderCase{"BoxOverdue", -50, "1799990000", 7200},
                                           ReminderCase{"RaisedTo300", 1000, "1799999100", 300},
                                           ReminderCase{"Remaining900", 1000, "1799999900", 900},
                                           ReminderCase{"ClockTurnedBack", 1000, "1800000500", 1000},
                                           ReminderCase{"ClockTurnedBackShortBox", 120, "1800000500", 300},
                                           ReminderCase{"GameTimeNotANumber", 1000, "yesterday", 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Reminder, TextFollowsTheLanguage) {
    const std::pair<engine::Language, std::string> cases[] = {
        {engine::Language::Korean, "제군, 지금 보급품이 도착했네!"},
        {engine::Language::Japanese, "補給品支給。"},
        {engine::Language::Russian, "Поставка!"},
        {engine::Language::English, "Solider, Supplies just distributed!"}};
    // The language is an option given at construction, so each one needs a harness of its own.
    for (const auto& [language, text] : cases) {
        GameHarness::Options options;
        options.language = language;
        GameHarness h(options);
        h.setPlayedBefore();
        h.setStore("NotificationQuestion", true);
        h.setStore("SetNotification", true);
        h.startGame();
        h.background();
        const auto scheduled = h.host().callsTo("disposableNotification");
        ASSERT_EQ(scheduled.size(), 1u);
        EXPECT_EQ(scheduled[0].args[1], text);
    }
}

TEST(Background, WithoutBothNotificationFlagsNothingIsScheduledButMusicPauses) {
    // Each flag is tried alone, which shows that neither is enough by itself.
    for (const auto& [question, wanted] : {std::pair{true, false}, std::pair{false, true}}) {
        GameHarness h;
        h.setPlayedBefore();
        h.setStore("NotificationQuestion", question);
        h.setStore("SetNotification", wanted);
        h.startGame();
        h.background();
        EXPECT_TRUE(h.host().callsTo("disposableNotification").empty());
        EXPECT_EQ(callsOf(h, "pauseMusic").size(), 1u);
        EXPECT_FALSE(h.stage().isAnimating());
    }
}

TEST(Background, MusicOffLeavesTheMusicAlone) {
    GameHarness h;
    h.setPlayedBefore();
    h.setStore("SetSound_Music", false);
    h.startGame();
    h.background();
    h.foreground();
    EXPECT_TRUE(callsOf(h, "pauseMusic").empty());
    EXPECT_TRUE(callsOf(h, "resumeMusic").empty());
}

class Foreground : public GameTest {};

// Animation, music and the removal of the reminder happen within foreground itself, while the
// state still reads kPlaying. The pause only arrives with the next frame, so the state is checked
// on both sides of frames(1).
TEST_F(Foreground, DuringPlayTheGameComesBackPausedOneActionUpdateLater) {
    play();
    h.background();
    h.host().clear();
    h.foreground();
    EXPECT_TRUE(h.stage().isAnimating());
    EXPECT_EQ(h.host().callsTo("deleteNotifications").size(), 1u);
    EXPECT_EQ(callsOf(h, "resumeMusic").size(), 1u);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPlaying);
    h.frames(1);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPaused);
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackResumes);
    EXPECT_TRUE(UILayer::_pauseLy == nullptr || UILayer::_pauseLy->isVisible());
}

TEST_F(Foreground, BeforePlayOrAfterDeathNothingPauses) {
    h.startGame();
    h.frames(10);
    h.background();
    h.foreground();
    // One frame more than the pause needs in the test above, so a pause queued by foreground would
    // have shown by now.
    h.frames(2);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPreparing);

    runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kPlaying; });
    // Nothing is fired here, so the game ends by itself; the assertion ensures that the second
    // return really happens in kDead.
    ASSERT_TRUE(runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kDead; }, 20));
    h.background();
    h.foreground();
    h.frames(2);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kDead);
}

}  // namespace
