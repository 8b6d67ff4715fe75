// Stored keys on a first run and later runs, the shared data object's character draw and
// leaderboard submission, and what stored values the game does not expect fall back to.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/data/AtomicFile.h"
#include "engine/data/Plist.h"
#include "engine/data/Store.h"
#include "game/app/SceneFlow.h"
#include "game/data/InfoData.h"
#include "game/data/StoredKeys.h"
#include "game/gameplay/GamePlayScene.h"
#include "tests/support/GameHarness.h"

namespace {

// A new install is checked key by key, then by total, so a key added to the first-run values fails
// the count even if no line here names it.
TEST(FirstRun, FreshInstallHoldsExactlyTheFirstRunValues) {
    GameHarness h;
    h.startGame();
    const engine::Store& s = h.store();
    EXPECT_TRUE(s.getBool("GameFirst"));
    EXPECT_TRUE(s.getBool("GameSecond"));
    EXPECT_FALSE(s.getBool("TUTORIAL"));
    EXPECT_TRUE(s.getBool("SetSound_Music"));
    EXPECT_TRUE(s.getBool("SetSound_SFX"));
    EXPECT_FALSE(s.getBool("NotificationQuestion"));
    EXPECT_FALSE(s.getBool("SetNotification"));
    EXPECT_EQ(s.getInt("Best_Score"), 0);
    EXPECT_EQ(s.getInt("Best_Combo"), 0);
    EXPECT_EQ(s.getInt("Chracter_Number"), 0);
    EXPECT_EQ(s.getInt("GameCoin"), 0);
    // The harness clock starts at second 1800000000, and a first run stores that second as text,
    // unlike the other numbers, which are ints.
    EXPECT_EQ(s.getString("GameTime"), "1800000000");
    EXPECT_EQ(s.getInt("Box_Time"), 0);
    for (int i = 0; i < 100; ++i) {
        const std::string key = "Chracter_Open_" + std::to_string(i);
        // Presence is checked apart from the value, so a closed character must be stored as false
        // and not merely left out.
        EXPECT_TRUE(s.has(key)) << key;
        EXPECT_EQ(s.getBool(key), i == 0 || i == 99) << key;
    }
    // 13 keys, 100 character flags, and nothing else.
    EXPECT_EQ(s.values().size(), 113u);

    // Flushed: a new run of the program reads the same values from disk.
    const engine::ValueMap written = s.values();
    h.restartProgram();
    EXPECT_EQ(h.store().values(), written);
}

// The coins and the open character differ from their first-run values, so a second first-run write
// would show. The clock moves on 5000 seconds for the same reason: a rewritten "GameTime" could
// not match the old one.
TEST(FirstRun, LaterLaunchChangesNothing) {
    GameHarness h;
    h.startGame();
    h.setStore("GameCoin", 420);
    h.setStore("Chracter_Open_5", true);
    const engine::ValueMap before = h.store().values();
    h.restartProgram();
    h.advanceClock(5000);
    h.startGame();
    EXPECT_EQ(h.store().values(), before);
}

// With "GameFirst" present and "GameSecond" absent, only the coin box pair is written again:
// "GameTime" becomes the current second, 1800000000 + 100, and "Box_Time" returns to 0. The last
// two checks show that the full first-run write did not happen, since it would have created
// "TUTORIAL" and the character flags.
TEST(FirstRun, MissingSecondMarkerRewritesOnlyTheCoinBoxClock) {
    GameHarness h;
    h.setStore("GameFirst", true);
    h.setStore("GameCoin", 77);
    h.setStore("Best_Score", 300);
    h.setStore("Box_Time", 9000);
    h.setStore("GameTime", "12");
    h.advanceClock(100);
    h.startGame();
    EXPECT_EQ(h.store().getString("GameTime"), "1800000100");
    EXPECT_EQ(h.store().getInt("Box_Time"), 0);
    EXPECT_TRUE(h.store().getBool("GameSecond"));
    EXPECT_EQ(h.store().getInt("GameCoin"), 77);
    EXPECT_EQ(h.store().getInt("Best_Score"), 300);
    EXPECT_FALSE(h.store().has("TUTORIAL"));
    EXPECT_FALSE(h.store().has("Chracter_Open_0"));
}

TEST(CharacterDraw, RandomWithOnlyCharacterZeroOpenAlwaysDrawsZero) {
    GameHarness h;
    h.setPlayedBefore();
    h.setStore("Chracter_Number", 99);
    for (int second = 0; second < 20; ++second) {
        // Steps of 7919 seconds spread the twenty draws over about 42 hours of clock time, because
        // the draw depends on the clock's second.
        h.setClock(1'800'000'000 + second * 7919);
        EXPECT_EQ(InfoData::getInstance()->getIntroCharacterNumber(), 0);
    }
}

// A stored "Chracter_Number" of 99 asks for a random draw. Comparing whole sets tests both
// directions: a closed character would add an element, and an open one that is never drawn would
// leave one out. Character 0 is expected without being opened here because setPlayedBefore leaves
// it open.
TEST(CharacterDraw, RandomDrawsOnlyOpenCharactersAndEachOfThem) {
    GameHarness h;
    h.setPlayedBefore();
    h.setStore("Chracter_Number", 99);
    h.setStore("Chracter_Open_3", true);
    h.setStore("Chracter_Open_7", true);
    std::set<int> drawn;
    for (int second = 0; second < 60; ++second) {
        h.setClock(1'800'000'000 + second);
        drawn.insert(InfoData::getInstance()->getIntroCharacterNumber());
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 3, 7}));
}

TEST(CharacterDraw, TwoDrawsInOneSecondAgree) {
    GameHarness h;
    h.setPlayedBefore();
    h.setStore("Chracter_Number", 99);
    // Together with character 0 this opens fifteen characters, so two unrelated draws would hardly
    // agree in ten seconds out of ten.
    for (int i = 1; i < 15; ++i) h.setStore(StoredKeys::characterOpen(i), true);
    for (int second = 0; second < 10; ++second) {
        h.setClock(1'800'000'000 + second);
        const int first = InfoData::getInstance()->getIntroCharacterNumber();
        EXPECT_EQ(InfoData::getInstance()->getIntroCharacterNumber(), first);
    }
}

// The intro draw fixes the character for the game that follows. Storing 9 afterwards changes the
// store at once, while the number handed to game play stays at the drawn 4.
TEST(CharacterDraw, SetCharacterNumberStoresButKeepsTheDrawnCharacter) {
    GameHarness h;
    h.setPlayedBefore();
    h.setStore("Chracter_Number", 4);
    InfoData* info = InfoData::getInstance();
    EXPECT_EQ(info->getIntroCharacterNumber(), 4);
    info->setCharacterNumber(9);
    EXPECT_EQ(info->getGamePlayCharacterNumber(), 4);
    EXPECT_EQ(h.store().getInt("Chracter_Number"), 9);
    h.restartProgram();
    EXPECT_EQ(h.store().getInt("Chracter_Number"), 9);  // flushed
}

TEST(Leaderboard, SubmitsOnlyTheTwoBoards) {
    GameHarness h;
    InfoData* info = InfoData::getInstance();
    // Board 3 is neither of the two known boards, so the call must end without reaching the host.
    info->gameCenter_setScore_Leaderboard(3, 50);
    EXPECT_TRUE(h.host().callsTo("submitScore").empty());
    info->gameCenter_setScore_Leaderboard(0, 120);
    info->gameCenter_setScore_Leaderboard(1, 33);
    const auto calls = h.host().callsTo("submitScore");
    // The size is asserted, not just expected, because the next lines index both elements.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{InfoData::_ANDROID_LEADERBOARDS_KEY[0], "120"}));
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{InfoData::_ANDROID_LEADERBOARDS_KEY[1], "33"}));
    // If the two keys were equal, the checks above could not tell a score sent to the wrong board.
    EXPECT_NE(InfoData::_ANDROID_LEADERBOARDS_KEY[0], InfoData::_ANDROID_LEADERBOARDS_KEY[1]);
}

// ---- stored values the game does not expect

TEST(BadStoredValues, CharacterNumberOutsideTheCharactersPlaysCharacterZero) {
    // The values sit at the edges of what is accepted: 15 follows the last character, 14, while 98
    // and 100 surround 99, which is valid because it means a random draw. Each value gets its own
    // harness, so no round depends on the one before.
    for (int stored : {15, 42, 98, 100, -1}) {
        GameHarness h;
        h.setPlayedBefore();
        h.setStore("Chracter_Number", stored);
        h.startGame();
        ASSERT_NE(h.game(), nullptr);
        EXPECT_EQ(h.game()->characterNumber(), 0) << stored;
        EXPECT_TRUE(h.logContains("\"Chracter_Number\" " + std::to_string(stored))) << stored;
        // Finding the picture shows that the fallback reaches what is drawn, not only the number
        // the scene reports.
        EXPECT_NE(h.findByPicture("CharacterNormal_0_0.png"), nullptr) << stored;
        h.run(6);
        EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPlaying) << stored;
    }
}

TEST(BadStoredValues, RandomDrawOfAnUnknownCharacterPlaysCharacterZero) {
    GameHarness h;
    h.setPlayedBefore();
    h.setStore("Chracter_Number", 99);
    // Closing 0 and opening 40 forces the draw to 40, a flag that exists in the store but has no
    // character behind it. Play then falls back to character 0 even though that one is closed.
    h.setStore("Chracter_Open_0", false);
    h.setStore("Chracter_Open_40", true);
    h.startGame();
    ASSERT_NE(h.game(), nullptr);
    EXPECT_EQ(h.game()->characterNumber(), 0);
    EXPECT_TRUE(h.logContains("drew 40"));
}

TEST(BadStoredValues, GameTimeThatIsNotANumberReadsAsZero) {
    GameHarness h;
    h.setPlayedBefore();
    // The whole text has to be a number: "12abc" reads as 0, not as 12.
    for (const char* text : {"soon", "12abc", ""}) {
        h.setStore("GameTime", std::string(text));
        EXPECT_EQ(StoredKeys::gameTime(), 0) << text;
        EXPECT_TRUE(h.logContains("\"GameTime\" \"" + std::string(text) + "\"")) << text;
    }
    // A good value set after the bad ones is read normally, so a failed read leaves nothing
    // behind.
    h.setStore("GameTime", "1799999000");
    EXPECT_EQ(StoredKeys::gameTime(), 1'799'999'000L);
}

// ---- game data the game does not expect (the asset is ours, but a crash or a hang is never
// the answer)

class BadGameData : public ::testing::Test {
protected:
    void SetUp() override {
        h.setPlayedBefore();
        h.startGame(0);  // loads the game data
    }
    // This returns a reference into the shared static game data, so edits made through it are what
    // the next scene reads.
    engine::ValueMap& characters() { return InfoData::_dataPlist["CharacterDatas"].asValueMap(); }
    // A new game with the game data as the test left it.
    GamePlayScene& newGame(int character) {
        // The new scene goes straight onto the running stage. Going through startGame again would
        // pass the step that loads the game data, and the test's edit has to survive until the
        // scene is built.
        h.stage().runScene(SceneFlow::gamePlaySceneAfterIntro(true, character));
        h.frames(1);
        return *h.game();
    }
    void playOn() {
        // The game state is static, so the condition needs no scene; the wait is limited to 10
        // seconds so that a stuck start fails instead of hanging.
        EXPECT_TRUE(h.runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kPlaying; }, 10));
    }

    GameHarness h;
};

TEST_F(BadGameData, AMissingCharacterEntryPlaysCharacterZero) {
    // The entry is removed after loading, so the scene asks for character 3 and finds nothing to
    // build it from.
    characters().erase("Character_3");
    GamePlayScene& game = newGame(3);
    EXPECT_EQ(game.characterNumber(), 0);
    EXPECT_TRUE(h.logContains("no entry for character 3"));
    playOn();
}

TEST_F(BadGameData, ABulletPointOutsideTheShaftStillAimsInsideIt) {
    characters()["Character_0"].asValueMap()["BulletPoint"] = "{600, 128}";
    GamePlayScene& game = newGame(0);
    playOn();
    game.attackBulletAction_CallFunc_0();  // used to draw target points for ever
    ASSERT_EQ(game.bullets().size(), 1u);
    EXPECT_TRUE(h.logContains("out of reach of the shaft"));
    const engine::Sprite& bullet = *game.bullets().front();
    const float w = game.winSize().width;
    const float slope = std::tan(bullet.getRotation() * 3.14159265f / 180);
    // The target is worked back from the bullet's rotation: the tangent gives the sideways
    // distance per unit of height, followed up to y 1180. From a height of 180 the climb is 1000,
    // so a rotation of 10 degrees moves x by about 176. The result must lie strictly within 88 of
    // the screen's centre.
    const float targetX = bullet.getPositionX() + (1180 - bullet.getPositionY()) * slope;
    EXPECT_GT(targetX, w / 2 - 88);
    EXPECT_LT(targetX, w / 2 + 88);
}

TEST_F(BadGameData, ABlockWithoutBreakPiecesStillLeavesAfterItsBreak) {
    // An empty dictionary takes the place of all break data, so no block number finds any pieces.
    InfoData::_dataPlist["BlockBreakDatas"] = engine::ValueMap{};
    GamePlayScene& game = newGame(0);
    playOn();
    // Stopping the advance keeps the blocks where they are while the bullet is in flight.
    game.stopActionByTag(GamePlayScene::kBlockAdvanceTag);
    // The block is held by a Ref because the test still asks for its parent after the scene has
    // dropped it.
    engine::Ref<CustomBlockSprite> block = game.blocks().front();
    // The capsule takes the loaded bullet's colour, so the shot counts as a hit and the score
    // reaches 1.
    block->setCapsuleColorNumber(game.nowBulletNumber());
    game.attackBulletAction_CallFunc_0();
    ASSERT_TRUE(h.runUntil([&] { return game.score() == 1; }, 2));
    const double broken = h.time();
    ASSERT_TRUE(h.runUntil([&] { return block->getParent() == nullptr; }, 3));
    // The block leaves 1.5 seconds after the break even with no pieces to wait for; the margin is
    // one frame, since the test only looks between frames.
    EXPECT_NEAR(h.time() - broken, 1.5, GameHarness::kFrame + 1e-4);
}

}  // namespace

// ---- stored values of the wrong type: each is repaired alone, and nothing else changes

namespace {

// The store file of a player with progress, with `key` holding `bad` (a property-list element).
std::string storeWith(const engine::ValueMap& progress, const std::string& key, const std::string& bad) {
    engine::ValueMap values = progress;
    // A placeholder string is serialised first and then swapped for the raw element in the XML
    // text. This lets a test store elements that would be awkward to build as a Value, such as a
    // real holding nan. Assigning the key guarantees that the placeholder is found, and the
    // caller's map stays untouched because values is a copy.
    values[key] = engine::Value("@BAD@");
    std::string xml = engine::toPlistXml(engine::Value(values));
    const std::string placeholder = "<string>@BAD@</string>";
    return xml.replace(xml.find(placeholder), placeholder.size(), bad);
}

size_t repairLines(const GameHarness& h, const std::string& key) {
    return static_cast<size_t>(
        std::count_if(h.logLines().begin(), h.logLines().end(), [&](const std::string& l) {
            // The key is matched with its quotes, so "Chracter_Open_5" does not also count lines
            // about "Chracter_Open_50".
            return l.find("stored \"" + key + "\" held") != std::string::npos &&
                   l.find("repaired") != std::string::npos;
        }));
}

// Only the map outlives this harness; tests carry it into another one through a store file. The
// coins, score and times differ from first-run values, so an unwanted reset cannot go unnoticed.
engine::ValueMap progress() {
    GameHarness h;
    h.setPlayedBefore();
    h.setStore("GameCoin", 12345);
    h.setStore("Best_Score", 900);
    h.setStore("Chracter_Open_5", true);
    h.setStore("GameTime", "1799990000");
    h.setStore("Box_Time", 600);
    return h.store().values();
}

}  // namespace

TEST(WrongTypes, AMarkerOfTheWrongTypeIsNoFirstLaunch) {
    const engine::ValueMap saved = progress();
    // No element here is a boolean, and none may be taken as a missing marker: for "GameFirst"
    // that would wipe the progress, for "GameSecond" it would restart the coin box clock. Even
    // integer 0 is repaired to true and not read as false.
    for (const char* bad :
         {"<string>yes</string>", "<string></string>", "<real>1.5</real>", "<real>nan</real>",
          "<integer>0</integer>", "<data>AAEC</data>", "<date>2027-01-01T00:00:00Z</date>",
          "<array><true/></array>", "<dict><key>a</key><false/></dict>"}) {
        for (const char* marker : {"GameFirst", "GameSecond"}) {
            SCOPED_TRACE(std::string(marker) + " = " + bad);
            GameHarness h;
            // The file is replaced while the program runs, so the restart is needed for the store
            // to read it.
            engine::writeFileAtomically(h.dataDir() / "store.plist", storeWith(saved, marker, bad));
            h.restartProgram();
            h.startGame();
            EXPECT_EQ(h.store().values(), saved);  // the marker true again, every value as it was
            EXPECT_EQ(repairLines(h, marker), 1u);
            h.restartProgram();
            EXPECT_EQ(h.store().values(), saved);  // and so on disk
        }
    }
}

TEST(WrongTypes, EachBadValueIsRepairedAloneToWhatItMeantOrItsFirstRunValue) {
    const engine::ValueMap saved = progress();
    // A value that converts exactly is kept: the text 12345 and the real 12345.0 both become the
    // integer 12345. Others fall back, so 1.5 is not rounded, true does not become 1, and an
    // integer 0 for the music gives true, not false. "GameTime" falls back to "0" and not to the
    // current second that a first run writes.
    const struct {
        const char* key;
        const char* bad;
        engine::Value repaired;
    } cases[] = {
        {"GameCoin", "<string>12345</string>", 12345},
        {"GameCoin", "<real>12345.0</real>", 12345},
        {"GameCoin", "<real>1.5</real>", 0},
        {"GameCoin", "<real>1e300</real>", 0},
        {"GameCoin", "<true/>", 0},
        {"Best_Score", "<array><integer>900</integer></array>", 0},
        {"TUTORIAL", "<string>yes</string>", false},
        {"SetSound_Music", "<integer>0</integer>", true},
        {"Chracter_Open_5", "<dict/>", false},
        {"Chracter_Open_0", "<string>no</string>", true},
        {"GameTime", "<integer>1799990000</integer>", "1799990000"},
        {"GameTime", "<string>-9223372036854775808</string>", "0"},
        {"GameTime", "<string>9223372036854775807</string>", "0"},
        {"GameTime", "<real>nan</real>", "0"},
        {"Box_Time", "<string>soon</string>", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.bad);
        GameHarness h;
        engine::writeFileAtomically(h.dataDir() / "store.plist", storeWith(saved, c.key, c.bad));
        h.restartProgram();
        h.startGame();
        // The expected store is the saved one with a single key changed, so comparing whole maps
        // also proves that the neighbouring values were left alone.
        engine::ValueMap expected = saved;
        expected[c.key] = c.repaired;
        EXPECT_EQ(h.store().values(), expected);
        EXPECT_EQ(repairLines(h, c.key), 1u);
    }
}

// The text is set on the running store with no restart, so this tests the limits applied when the
// time is read. Both ends are covered: -1 reads as 0, and 253402300800, one past the top, reads as
// 253402300799, which is itself still accepted.
TEST(WrongTypes, TimesOutsideTheClocksRangeReadAsItsNearestEnd) {
    GameHarness h;
    h.setPlayedBefore();
    const struct {
        const char* text;
        long read;
    } cases[] = {{"-9223372036854775808", 0},
                 {"-1", 0},
                 {"253402300800", 253402300799L},
                 {"253402300799", 253402300799L}};
    for (const auto& c : cases) {
        h.setStore("GameTime", std::string(c.text));
        EXPECT_EQ(StoredKeys::gameTime(), c.read) << c.text;
    }
}
