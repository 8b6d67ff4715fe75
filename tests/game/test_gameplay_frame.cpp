// The gameplay scene's frame: the stage it builds, touch and Back routing, pause and
// resume, the particle reaper, and leaving the scene.

#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "game/app/Inspector.h"
#include "game/hud/UILayer.h"
#include "tests/game/GameFixture.h"

namespace {

class GamePlayFrame : public GameTest {};

TEST_F(GamePlayFrame, BuildsTheShaftAroundTheCentreOfAnyScreenWidth) {
    // The height is fixed at 1136 and the width follows the screen's shape, rounded up. A screen
    // of 900 by 1136 has a scale of 1 and gives a width of 900, which puts the shaft's centre at x
    // = 450.
    for (const engine::Size pixels :
         {engine::Size{640, 1136}, engine::Size{1080, 1920}, engine::Size{900, 1136}}) {
        GameHarness::Options options;
        options.screenPixels = pixels;
        // The screen size is fixed when a harness is made, so each size gets its own instead of
        // the fixture's h.
        GameHarness g(options);
        g.setPlayedBefore();
        g.startGame(0);
        GamePlayScene& scene = *g.game();
        const float w = scene.winSize().width;
        EXPECT_FLOAT_EQ(scene.winSize().height, 1136);
        EXPECT_FLOAT_EQ(w, std::ceil(pixels.width / (pixels.height / 1136)));

        const engine::Sprite* character = scene.characterSprite();
        EXPECT_EQ(character->getPosition(), (engine::Vec2{w / 2, 320}));
        EXPECT_EQ(character->getAnchorPoint(), (engine::Vec2{0.5f, 0}));
        EXPECT_EQ(character->getLocalZOrder(), 1);

        const float wallY[] = {312, 588, 864};
        // Even numbers are right walls and odd ones left, two to each height. Wall 3 is a left
        // wall at y = 588, since 3 / 2 = 1, with its right edge on w / 2 - 88. Anchoring each wall
        // by its inner edge keeps the shaft 176 wide whatever the pictures' width.
        for (int i = 0; i < 6; ++i) {
            const std::string picture =
                engine::format("GP_Wall_%d_%d.png", i, InfoData::getInstance()->getWallNum(i));
            const engine::Node* wall = g.findByPicture(picture);
            ASSERT_NE(wall, nullptr) << picture;
            const bool right = i % 2 == 0;
            EXPECT_EQ(wall->getPosition(), (engine::Vec2{right ? w / 2 + 88 : w / 2 - 88, wallY[i / 2]}))
                << i;
            EXPECT_EQ(wall->getAnchorPoint().x, right ? 0.0f : 1.0f) << i;
            EXPECT_FLOAT_EQ(wall->getScale(), 4) << i;
        }
        const auto tiles = g.findAllByPicture("GP_Background.png");
        ASSERT_EQ(tiles.size(), 3u);
        EXPECT_EQ(tiles[0]->getParent()->getLocalZOrder(), -1);
        EXPECT_EQ(
            g.findAllByPicture(engine::format("GP_Bottom_%d.png", InfoData::getInstance()->getBottomNum()))
                .size(),
            3u);
        ASSERT_NE(scene.uiLayer(), nullptr);
        EXPECT_EQ(scene.uiLayer()->getLocalZOrder(), 10);
        // The HUD reports through its delegate, so it must point at this scene for reloads, pause
        // and Back states to arrive here.
        EXPECT_EQ(scene.uiLayer()->getDelegate(), &scene);
    }
}

TEST_F(GamePlayFrame, CreationResetsTheSceneStatics) {
    // The statics outlive a scene, so they are filled with values from a supposed earlier game to
    // show that creating a scene resets them.
    GamePlayScene::_mGameState = 4;
    GamePlayScene::_mAndroidState = 9;
    h.startGame();
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPreparing);
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackIgnored);
    EXPECT_EQ(GamePlayScene::_gp_Self, h.game());
    EXPECT_EQ(game().startCoin(), 0);
    h.restartProgram();
    EXPECT_EQ(GamePlayScene::_gp_Self, nullptr);  // cleared with its scene
}

TEST_F(GamePlayFrame, TouchesBeforePlayDoNothing) {
    h.startGame();
    h.frames(5);
    const int loaded = game().nowBulletNumber();
    fire();
    reload();
    // Gives a delayed shot the time to appear before the scene is checked for bullets.
    h.frames(30);
    EXPECT_TRUE(standing());
    EXPECT_TRUE(game().bullets().empty());
    EXPECT_EQ(game().nowBulletNumber(), loaded);
}

TEST_F(GamePlayFrame, LeftHalfReloadsRightHalfFromTheCentreLineFires) {
    play();
    const int before = game().nowBulletNumber();
    // Half a unit left of the centre still reloads, while the centre itself, tapped below, belongs
    // to the right half and fires.
    h.tap(w() / 2 - 0.5f, 700);
    EXPECT_NE(game().nowBulletNumber(), before);  // the HUD reported the next colour
    EXPECT_TRUE(standing());

    h.tap(w() / 2, 700);
    EXPECT_EQ(game().characterState(), GamePlayScene::Attacking);
    // The attack state is set by the touch at once, but the bullet comes later in the attack, so
    // it has to be waited for.
    ASSERT_TRUE(runUntil([&] { return !game().bullets().empty(); }, 2));
}

TEST_F(GamePlayFrame, FireIsIgnoredUnlessStandingAndReloadOnlyDuringASpecial) {
    play();
    // A stunned character ignores fire but still lets the player change the bullet. During a
    // special both are ignored.
    game().setCharacterAnimationAction(GamePlayScene::Stunned);
    int loaded = game().nowBulletNumber();
    fire();
    EXPECT_EQ(game().characterState(), GamePlayScene::Stunned);
    reload();
    EXPECT_NE(game().nowBulletNumber(), loaded);

    game().setCharacterAnimationAction(GamePlayScene::Special);
    // Read again because the reload above changed the loaded colour.
    loaded = game().nowBulletNumber();
    fire();
    reload();
    EXPECT_EQ(game().characterState(), GamePlayScene::Special);
    EXPECT_EQ(game().nowBulletNumber(), loaded);
    h.frames(60);
    EXPECT_TRUE(game().bullets().empty());
}

TEST_F(GamePlayFrame, BackDuringTheCountdownDoesNothing) {
    h.startGame();
    h.run(1);
    h.back();
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPreparing);
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackIgnored);
}

TEST_F(GamePlayFrame, BackPausesAndBackAgainResumesWhereThePauseFoundTheGame) {
    play();
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackPausesPlay);
    h.back();
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPaused);
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackResumes);

    // Paused: the column stands still, however long.
    const size_t blocks = game().blocks().size();
    const float y = game().blocks().front()->getPositionY();
    // Many times the 1.7 s advance interval, so a timer still running during the pause would have
    // added blocks.
    runFor(10);
    EXPECT_EQ(game().blocks().size(), blocks);
    EXPECT_EQ(game().blocks().front()->getPositionY(), y);
    h.tap(w() * 0.75f, 450);  // the right half, clear of the pause overlay's buttons
    EXPECT_TRUE(standing());

    h.back();
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPlaying);
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackPausesPlay);
    // A new block proves that the advance timer runs again, not just that the state has changed
    // back.
    ASSERT_TRUE(runUntil([&] { return game().blocks().size() > blocks; }, 2));
}

TEST_F(GamePlayFrame, PauseKeepsTheAdvanceTimerWhereItWas) {
    play();
    // Play began with the timer armed for one interval; pause halfway through it.
    const double armed = h.time();
    // Half of the 1.7 s interval. After 5 s of pause the other 0.85 s must remain, so the second
    // block is due 6.7 s after arming. A timer started afresh on resuming would bring it at 7.55 s
    // and fail.
    runFor(0.85);
    game().pauseAction_Delegate();
    runFor(5);
    game().resumeGamePlayAction_Delegate();
    ASSERT_TRUE(runUntil([&] { return game().blocks().size() == 2; }, 3));
    EXPECT_NEAR(h.time() - armed - 5, 1.7, kTolerance);
}

TEST_F(GamePlayFrame, BackKeyStatesFromTheHud) {
    h.startGame();
    // Pairs of the code the HUD sends and the state it sets. The two numberings differ from code 3
    // on, so neither can be passed in place of the other.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 8}, {4, 9}, {5, 4}};
    for (const auto& [key, state] : cases) {
        game().setAndroidKeyState_Delegate(key);
        EXPECT_EQ(GamePlayScene::_mAndroidState, state) << key;
    }
    // Any code outside 0 to 4 gives the same state as 5, including negative ones, so an unknown
    // code leaves Back able to pause.
    for (const int other : {6, -1, 99}) {
        game().setAndroidKeyState_Delegate(other);
        EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackPausesReady) << other;
    }
    // Only Back is handled.
    game().setAndroidKeyState_Delegate(5);
    h.key(engine::KeyCode::Enter);
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackPausesReady);
    // Play has not begun here, so this also shows that Back can pause the game before play when
    // the HUD has allowed it.
    h.back();
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPaused);
}

TEST_F(GamePlayFrame, ComboTimeEndKeepsTheBestCombo) {
    play();
    ASSERT_TRUE(breakBottomBlock());
    EXPECT_EQ(game().combo(), 1);
    // The running combo goes back to 0 when its time ends, and the best is judged by the combo's
    // own count, in which the first break is worth 0.
    game().setComboTimeEndAction_Delegate();
    EXPECT_EQ(game().combo(), 0);
    EXPECT_EQ(game().bestCombo(), 0);  // a single break is combo 0
}

TEST_F(GamePlayFrame, DelegateCountersAndContinueFlag) {
    h.startGame();
    game().coinResultChangeAction_Delegate(250);
    EXPECT_EQ(game().startCoin(), 250);
    // The flag picks the counter: true sets the start coins, false the coins of this game. Both
    // are set to the given amount, not added to.
    game().continueCoinChange_Delegate(true, 90);
    EXPECT_EQ(game().startCoin(), 90);
    game().continueCoinChange_Delegate(false, 14);
    EXPECT_EQ(game().gameCoin(), 14);
    game().continueActionFlag_Delegate(true);
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackSpeedsContinue);
    // Ending the continue goes to the ignored state and does not bring back the one from before
    // it.
    game().continueActionFlag_Delegate(false);
    EXPECT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackIgnored);
}

TEST_F(GamePlayFrame, MusicPlaysAtPlayVolumeWhenPlayStartsIfItIsOn) {
    play();
    const auto& calls = h.audio().calls();
    auto it = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.op == "playMusic"; });
    // Asserted because the next line reads through the iterator, which must not be the end.
    ASSERT_NE(it, calls.end());
    EXPECT_EQ(it->file, "GamePlay_Background_BGM.mp3");
    EXPECT_NEAR(h.audio().getMusicVolume(), 0.3, 1e-6);

    GameHarness quiet;
    quiet.setPlayedBefore();
    // Stored before the game starts, so the setting is in place when play would begin the music.
    quiet.setStore("SetSound_Music", false);
    quiet.startPlaying();
    for (const auto& c : quiet.audio().calls()) EXPECT_NE(c.op, "playMusic");
}

TEST_F(GamePlayFrame, MusicSwitchedOnInThePauseMenuRestartsOnlyAPausedGame) {
    play();
    h.audio().clear();
    game().pauseAction_Delegate();
    game().setSound_MusicOn_Delegate();
    // The recorder was cleared before the pause, so a total of 2 also shows that pausing makes no
    // audio call of its own.
    EXPECT_EQ(h.audio().calls().size(), 2u);  // play, volume
    game().resumeGamePlayAction_Delegate();

    GameHarness early;
    early.setPlayedBefore();
    early.startGame();
    // Paused before play has begun, there is no game music to bring back, so switching music on
    // must stay silent until play starts it.
    early.game()->pauseAction_Delegate();
    early.audio().clear();
    early.game()->setSound_MusicOn_Delegate();
    EXPECT_TRUE(early.audio().calls().empty());
}

TEST_F(GamePlayFrame, ReaperRemovesAFinishedParticleSystem) {
    play();
    // A miss leaves a spray in the particle list.
    game().blocks().front()->setCapsuleColorNumber((game().nowBulletNumber() + 1) % 4);
    fire();
    ASSERT_TRUE(runUntil([&] { return !game().particles().empty(); }, 2));
    // Borrowed from the list, which owns the system. Once the reaper has taken it out the pointer
    // must not be used, so the last wait looks only at the list.
    engine::ParticleSystem* spray = game().particles().front().get();
    ASSERT_TRUE(runUntil([&] { return !spray->isActive() && spray->getParticleCount() == 0; }, 20));
    const double finished = h.time();
    ASSERT_TRUE(runUntil([&] { return game().particles().empty(); }, 3));
    // A finished system may stay for a while, because the reaper looks at intervals; 2 s is the
    // longest it may wait.
    EXPECT_LE(h.time() - finished, 2.0 + kTolerance);
}

TEST_F(GamePlayFrame, LeavingRemovesBothListenersAndReplacesTheScene) {
    play();
    // Kept because the test still talks to the old scene after asking it to leave. The pointer is
    // good only until the next frame replaces the scene.
    GamePlayScene* old = h.game();
    old->gameEndSceneChangeAction_Delegate();

    // Were the scene still listening, Back would pause it and a touch would fire.
    ASSERT_EQ(GamePlayScene::_mAndroidState, GamePlayScene::kBackPausesPlay);
    // Events go straight to the dispatcher with no frame in between, as the next frame would swap
    // the scene and hide a listener that had not been removed.
    h.stage().events().dispatchKeyReleased(engine::KeyCode::Back);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPlaying);
    engine::Touch touch(1, {old->winSize().width * 0.75f, 600});
    h.stage().events().dispatchTouchBegan(touch);
    h.stage().events().dispatchTouchEnded(touch);
    EXPECT_EQ(old->characterState(), GamePlayScene::Standing);

    // The title takes over at the next frame; the scene goes, and its pointer with it.
    h.frames(1);
    EXPECT_EQ(h.stage().topLayer()->typeName(), "TitleScene");
    EXPECT_EQ(GamePlayScene::_gp_Self, nullptr);
}

TEST_F(GamePlayFrame, InspectorShowsTheLiveGame) {
    play();
    ASSERT_TRUE(breakBottomBlock());
    EXPECT_EQ(Inspector::runningSceneName(), "GamePlayScene");
    const nlohmann::json state = Inspector::state();
    // The inspector gives plain numbers, so 2 is the playing state here. One broken block accounts
    // for the score and combo of 1.
    EXPECT_EQ(state["_mGameState"], 2);
    EXPECT_EQ(state["_score"], 1);
    EXPECT_EQ(state["_combo"], 1);
    EXPECT_EQ(state["_characterNumber"], 0);
    EXPECT_EQ(state["_blocks"].size(), game().blocks().size());
    // Only their presence is checked, since the loaded colour and the interval are not fixed by
    // this test.
    EXPECT_TRUE(state.contains("_nowBulletNumber"));
    EXPECT_TRUE(state.contains("_blockInterval"));
    EXPECT_EQ(state["InfoData"]["_isSkip"], true);
}

}  // namespace
