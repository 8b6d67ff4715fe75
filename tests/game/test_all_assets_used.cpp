// Every screen a player can reach and the special of every character, run with the assets the
// generator writes: not one picture, sprite frame, sound, font or particle file the game asks
// for may be missing.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/data/Assets.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"
#include "tests/game/SpecialFixture.h"
#include "tests/support/FrontHelpers.h"

namespace {

// Names the game asked for and the assets do not have, each once.
std::set<std::string> missingAssets(GameHarness& h) {
    // A set, so a name reported many times is listed once. Pictures, particle files and fonts keep
    // their bare names; sprite frames and sounds get the prefixes "frame " and "sound ", which
    // keep them apart from a picture file of the same name.
    std::set<std::string> missing(h.missingAssets().begin(), h.missingAssets().end());
    static const std::string kFrame = "Sprite frame not found: ";
    for (const std::string& line : h.logLines()) {
        // Missing sprite frames are known only by their log line, so the name is whatever follows
        // the message: "Sprite frame not found: NoSuchFrame.png" becomes "frame NoSuchFrame.png".
        // If the wording of that message changes, this constant must change with it, or missing
        // frames go uncounted.
        if (const auto at = line.find(kFrame); at != std::string::npos)
            missing.insert("frame " + line.substr(at + kFrame.size()));
    }
    // Sounds are only recorded in tests, so they are looked up here.
    for (const auto& call : h.audio().calls()) {
        // Calls that carry no file name are skipped, as there is nothing to look up.
        if (!call.file.empty() && !h.stage().assets().find(call.file)) missing.insert("sound " + call.file);
    }
    return missing;
}

std::string listed(const std::set<std::string>& names) {
    std::ostringstream out;
    for (const std::string& name : names) out << "\n  " << name;
    return out.str();
}

void expectNothingMissing(GameHarness& h) {
    const std::set<std::string> missing = missingAssets(h);
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing:" << listed(missing);
}

std::string runningLayer(GameHarness& h) {
    const engine::Node* layer = h.stage().topLayer();
    // An empty string when no layer is running, so callers can compare and print the result
    // without a null check.
    return layer ? layer->typeName() : std::string();
}

// The check itself: each kind of asset, asked for and absent, is named.
TEST(AllAssetsUsed, TheCheckNamesEveryKindOfMissingAsset) {
    // Guards the other tests in this file: they pass when the set is empty, so a check that had
    // stopped noticing one kind of asset would let them pass for the wrong reason.
    GameHarness h;
    h.startGame();
    engine::Sprite::create("NoSuchPicture.png");
    engine::Sprite::createWithSpriteFrameName("NoSuchFrame.png");
    engine::ParticleSystem::create("NoSuchParticles.plist");
    engine::Label::createWithTTF("x", "NoSuchFont.ttf", 20);
    engine::BitmapLabel::create("x", "NoSuchFont.fnt");
    h.stage().audio().playEffect("NoSuchSound.wav", false, 1, 0, 1);
    const std::set<std::string> missing = missingAssets(h);
    for (const char* name : {"NoSuchPicture.png", "frame NoSuchFrame.png", "NoSuchParticles.plist",
                             "NoSuchFont.ttf", "NoSuchFont.fnt", "sound NoSuchSound.wav"})
        EXPECT_EQ(missing.count(name), 1u) << name << " in" << listed(missing);
}

TEST(AllAssetsUsed, LogoOnTheFirstLaunchUntilTheTitle) {
    GameHarness h;
    h.launch(AppDelegate::FirstScene::Logo);
    // The harness is not marked as played before here, unlike in the title test below. The failure
    // message prints the layer that was running instead.
    ASSERT_TRUE(h.runUntil([&] { return runningLayer(h) == "TitleScene"; }, 8)) << runningLayer(h);
    // Three more seconds on the title, so that assets it asks for after its first frame are
    // counted too.
    h.run(3);
    expectNothingMissing(h);
}

TEST(AllAssetsUsed, TitleWithCharacterSelectionAndOptions) {
    GameHarness h;
    h.setPlayedBefore();
    front::showTitle(h);
    front::openCharacters(h);
    h.run(1);
    h.back();
    // The title's back state returning to kBackQuits tells that the character selection has
    // closed; the options are opened only then.
    ASSERT_TRUE(h.runUntil([] { return TitleScene::_mAndroidState == TitleScene::kBackQuits; }, 3));
    front::openOptions(h);
    h.run(1);
    h.back();
    h.run(1);
    expectNothingMissing(h);
}

TEST(AllAssetsUsed, StoryIntroIntoTheGame) {
    GameHarness h;
    h.setPlayedBefore();
    h.launch(AppDelegate::FirstScene::Intro);
    // Skips rather than fails when the launch lands on some other layer, and names that layer.
    if (runningLayer(h) != "IntroScene")
        GTEST_SKIP() << "the story intro does not run yet: " << runningLayer(h);
    // The harness has no gameplay scene until the intro hands over, so a non-null game marks the
    // end of the intro.
    ASSERT_TRUE(h.runUntil([&] { return h.game() != nullptr; }, 90)) << "the intro never handed over";
    h.run(2);
    expectNothingMissing(h);
}

// The inherited SetUp turns sound effects on. With effects off no sound would be recorded, and
// missing sound files would go unseen.
class AllAssetsInPlay : public SpecialTest {
protected:
    void dieAndWait() {
        game().stopAllActionsByTag(GamePlayScene::kBlockAdvanceTag);
        // Six blocks are the most a living column holds. growColumnTo adds blocks only while there
        // are fewer, so this also works for a column that is already partly grown, as after a
        // continue.
        growColumnTo(6);
        game().blocksChangeAction_CallFunc_0();  // the seventh block
        ASSERT_EQ(GamePlayScene::_mGameState, GamePlayScene::kDead);
        h.run(3);
    }
};

TEST_F(AllAssetsInPlay, PauseLayer) {
    play(0);
    // The HUD's static pointers are read after play() has started a game, and a null one skips the
    // test.
    if (!UILayer::_pauseLy) GTEST_SKIP() << "the pause layer (UILayer::_pauseLy) is not built yet";
    h.back();
    ASSERT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPaused);
    h.run(1);
    EXPECT_TRUE(GameHarness::isShown(UILayer::_pauseLy));
    h.back();
    h.run(1);
    expectNothingMissing(h);
}

TEST_F(AllAssetsInPlay, ContinueOfferThenGameOver) {
    // Replaces the 40 coins from SetUp, and must come before play() starts the game.
    h.setStore("GameCoin", 100);
    play(0);
    if (!UILayer::_continueLy) GTEST_SKIP() << "the continue offer (UILayer::_continueLy) is not built yet";
    dieAndWait();
    ASSERT_TRUE(runUntil([] { return GameHarness::isShown(UILayer::_continueCoinBt_C); }, 5))
        << "no continue offer";
    front::tapNode(h, UILayer::_continueCoinBt_C);
    // Play must be running again before the second death can be brought about.
    ASSERT_TRUE(runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kPlaying; }, 15))
        << "the continue did not resume play";
    h.run(1);

    if (!UILayer::_gameoverLy) GTEST_SKIP() << "the game-over view (UILayer::_gameoverLy) is not built yet";
    dieAndWait();  // a second death: no second offer
    ASSERT_TRUE(runUntil([] { return GameHarness::isShown(UILayer::_gameoverLy); }, 15))
        << "no game-over view";
    h.run(4);
    expectNothingMissing(h);
}

// Each character: standing, firing, a break, a miss with its stun, then its special over a
// column of three blocks until play resumes.
class AllAssetsOfCharacter : public SpecialTest, public ::testing::WithParamInterface<int> {};

TEST_P(AllAssetsOfCharacter, PlaysAndRunsItsSpecial) {
    const int character = GetParam();
    // Grows four blocks and breaks one, leaving three. From the bottom they carry 1, 2 and 0 coins
    // and 1, 0 and 1 SP points, so the special runs over blocks with and without each.
    playWithScoredColumn(character, 3);
    // Colours run from 0 to 3, so the next one modulo 4 always differs from the loaded one (3
    // gives 0) and the shot is sure to miss.
    game().blocks().front()->setCapsuleColorNumber((game().nowBulletNumber() + 1) % 4);
    fire();
    ASSERT_TRUE(runUntil([&] { return game().characterState() == GamePlayScene::Stunned; }, 2)) << "no miss";
    // The stun has to be over before the special button is pressed.
    ASSERT_TRUE(runUntil([&] { return standing(); }, 2));

    UILayer::setSpecialGageAction(100);
    ASSERT_TRUE(runUntil([] { return GameHarness::isShown(UILayer::_specialButton); }, 1));
    h.run(0.3);
    front::tapNode(h, UILayer::_specialButton);
    // Must come before the state check below, which would fail for a character whose special did
    // not start.
    if (h.logContains(engine::format("the special attack of character %d is not available yet", character)))
        GTEST_SKIP() << "the special of character " << character << " is not built yet";
    ASSERT_EQ(game().characterState(), GamePlayScene::Special);
    ASSERT_TRUE(runUntil([&] { return standing(); }, 20)) << "the special never ended";
    h.run(2);
    expectNothingMissing(h);
}

// The end of the range is exclusive: characters 0 to 14. A further character needs a larger end
// here to be covered.
INSTANTIATE_TEST_SUITE_P(AllCharacters, AllAssetsOfCharacter, ::testing::Range(0, 15));

}  // namespace
