// Runs the real program headless on small scripts, as a tester would.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/data/FolderLock.h"
#include "engine/data/Store.h"
#include "host/desktop/Options.h"
#include "tests/host/HostTestSupport.h"

using hosttest::runValcrest;
using nlohmann::json;

namespace {

// What the tests ask of a screenshot: its size and the number of different colours, which tells a
// drawn scene from a blank one.
struct Picture {
    int width = 0, height = 0;
    size_t colours = 0;
};

// Reads a picture file. One that cannot be loaded gives zeros, so the caller's size checks fail
// rather than the reader.
Picture readPng(const std::filesystem::path& file) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return p;
    // Four bytes to a pixel whatever the file's own format, so that a pixel can be compared as one
    // 32-bit number.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    p.width = rgba->w;
    p.height = rgba->h;
    std::set<uint32_t> seen;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows lie pitch bytes apart, which can be more than width times four, so each row's start
        // is worked out in bytes.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        seen.insert(row, row + rgba->w);
    }
    p.colours = seen.size();
    SDL_FreeSurface(rgba);
    return p;
}

// Every node carries the documented fields with their types; labels carry their text.
void expectNodeShape(const json& node) {
    // A failed ASSERT leaves only this call, so a broken node does not keep its siblings from
    // being checked.
    ASSERT_TRUE(node.is_object());
    for (const char* key : {"type", "name", "picture"}) EXPECT_TRUE(node[key].is_string()) << key;
    for (const char* key : {"pos", "anchor", "size", "scale"}) {
        ASSERT_TRUE(node[key].is_array()) << key;
        EXPECT_EQ(node[key].size(), 2u) << key;
    }
    EXPECT_TRUE(node["tag"].is_number_integer());
    EXPECT_TRUE(node["z"].is_number_integer());
    EXPECT_TRUE(node["rotation"].is_number());
    EXPECT_TRUE(node["opacity"].is_number_integer());
    EXPECT_TRUE(node["visible"].is_boolean());
    if (node["type"] == "Label" || node["type"] == "BitmapLabel") {
        EXPECT_TRUE(node["text"].is_string());
    }
    ASSERT_TRUE(node["children"].is_array());
    for (const auto& child : node["children"]) expectNodeShape(child);
}

// Looks at a node before its children and returns the first match, or null. The pointer leads into
// the tree passed in, so that tree has to outlive it.
const json* findNode(const json& node, const std::function<bool(const json&)>& match) {
    if (match(node)) return &node;
    for (const auto& child : node["children"])
        if (const json* found = findNode(child, match)) return found;
    return nullptr;
}

// Each test has its own folder, which serves as the program's working folder; the relative file
// names in options and scripts end up there.
struct CliTest : ::testing::Test {
    hosttest::TempDir dir;

    // The options shared by the headless runs, followed by the test's own. The clock is fixed so
    // that dumps can be compared with known numbers, and the data folder stays the same within a
    // test, so a second run finds what the first one saved.
    std::vector<std::string> headless(std::vector<std::string> more) {
        std::vector<std::string> args{
            "--headless", "--assets",  VALCREST_TEST_ASSETS, "--data", (dir / "data").string(),
            "--clock",    "1800000000"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // Writes the text to one fixed file, so a second call in the same test replaces the first
    // script. The earlier run must be over by then.
    std::string script(const std::string& text) {
        hosttest::writeText(dir / "script.txt", text);
        return (dir / "script.txt").string();
    }
};

TEST_F(CliTest, DemoScriptTapsTheButtonAndWritesScreenshotAndDump) {
    const auto run = runValcrest(headless({"--start", "demo", "--script", script(R"(# the demo, end to end
wait 1
tap-on PauseLayer_ResumeButton_0.png
wait 0.5
screenshot out/demo.png   # folders are made as needed
dump out/demo.json
)")}),
                                 dir.path());
    ASSERT_EQ(run.status, 0) << run.err;

    const Picture shot = readPng(dir / "out/demo.png");
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 1136);
    EXPECT_GT(shot.colours, 200u) << "a drawn scene has many colours";

    const json dump = json::parse(hosttest::readText(dir / "out/demo.json"));
    // The two waits make 1.5 seconds and the other commands take two frames more: 92 frames, or
    // about 1.533 seconds. The clock below counts whole seconds, so it has moved on by one.
    EXPECT_NEAR(dump["time"].get<double>(), 1.5 + 2.0 / 60, 0.001);
    EXPECT_EQ(dump["clock"], 1'800'000'001);
    EXPECT_EQ(dump["scene"], "DemoLayer");
    EXPECT_TRUE(dump["state"].is_object());
    EXPECT_TRUE(dump["store"].is_object());
    ASSERT_TRUE(dump["sounds"].is_array());
    // Has to stop the test when the list is empty, because back() needs an element.
    ASSERT_FALSE(dump["sounds"].empty()) << "the button clicks";
    EXPECT_EQ(dump["sounds"].back()["op"], "playEffect");
    EXPECT_EQ(dump["sounds"].back()["file"], "Sound_Button.wav");
    EXPECT_EQ(dump["tree"]["type"], "Scene");
    expectNodeShape(dump["tree"]);
    const json* taps = findNode(dump["tree"], [](const json& n) { return n["name"] == "taps"; });
    ASSERT_NE(taps, nullptr);
    EXPECT_EQ((*taps)["text"], "Taps: 1");
}

TEST_F(CliTest, RunsForSecondsAtTheGivenSizeWithoutAScript) {
    const auto run = runValcrest(headless({"--start", "demo", "--size", "320x568", "--seconds", "0.5",
                                           "--screenshot", "small.png", "--dump", "small.json"}),
                                 dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture shot = readPng(dir / "small.png");
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 568);
    EXPECT_GT(shot.colours, 100u);
    // Half a second at 60 frames a second, with no frame added for the screenshot or the dump.
    EXPECT_EQ(json::parse(hosttest::readText(dir / "small.json"))["frame"], 30);
}

TEST_F(CliTest, BadOptionsExitWithStatusTwoNamingThem) {
    // Each row has the arguments and the text that the error must contain. They are passed without
    // headless(), so no other option is there to be blamed.
    for (const auto& [args, named] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--size", "12"}, "--size"},
             {{"--bogus"}, "--bogus"},
             {{"--headless", "--lang", "fr"}, "--lang"},
             {{"--script", "s.txt"}, "--script"},
             {{"--headless", "--script", "no-such-file.txt"}, "no-such-file.txt"},
             {{"--headless", "--assets", "no-such-folder"}, "--assets"},
             {{"--headless", "--clock", "9223372036854775807"}, "--clock"},
             {{"--headless", "--clock", "253402300800"}, "--clock"},
             {{"--headless", "--seconds", "1e308"}, "--seconds"},
             {{"--headless", "--seconds", "1000001"}, "--seconds"},
         }) {
        const auto run = runValcrest(args, dir.path());
        EXPECT_EQ(run.status, 2) << named;
        EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
    }
}

TEST_F(CliTest, BadScriptLineStopsTheRunBeforeAnythingRuns) {
    // The faulty command is on the third line, as the empty second line is counted too. The first
    // line is a good command, and the missing early.png shows that the script is read to its end
    // before any of it runs.
    const auto run = runValcrest(
        headless({"--start", "demo", "--script", script("screenshot early.png\n\nwait soon\n")}), dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("wait soon"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "early.png"));
}

TEST_F(CliTest, ScriptsThatAreNoFilesOrTooLargeOrWaitTooLongAreRefused) {
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);  // a blocking read would hang the start
    std::filesystem::create_directory(dir / "folder");
    // 1048576 characters and a line end, one byte over the limit. The text is a single comment, so
    // nothing but its size can be at fault.
    hosttest::writeText(dir / "large.txt", std::string(1 << 20, '#') + "\n");
    int written = 0;
    // Gives each script its own file. The table below is built in full before the first run, so
    // with one shared name the rows would all point to the last text written.
    const auto scriptFile = [&](const std::string& text) {
        const auto file = dir / ("script-" + std::to_string(++written) + ".txt");
        hosttest::writeText(file, text);
        return file.string();
    };
    for (const auto& [file, named] : std::vector<std::pair<std::string, std::string>>{
             {(dir / "folder").string(), "is a folder"},
             {(dir / "pipe").string(), "is a pipe"},
             {"/dev/zero", "is a character device"},
             {(dir / "large.txt").string(), "larger than 1 MB"},
             {scriptFile("wait 1e300\n"), "line 1"},
             {scriptFile("wait 1000000.5\n"), "line 1"},
             {scriptFile("clock 9223372036854775807\n"), "line 1"},
             {scriptFile("wait 0\nset Name string caf\xe9\n"), "line 2: the text is not valid UTF-8"},
         }) {
        const auto run = runValcrest(headless({"--start", "demo", "--script", file}), dir.path());
        EXPECT_EQ(run.status, 2) << named;
        EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
    }
}

TEST_F(CliTest, AByteOrderMarkBeforeTheFirstCommandIsSkipped) {
    // The three bytes of the mark come right before "wait". A hex escape runs on as long as hex
    // digits follow, so a command that starts with a letter from a to f would need the string
    // split after the mark.
    const auto run = runValcrest(
        headless({"--start", "demo", "--script", script("\xEF\xBB\xBFwait 0.5\ndump bom.json\n")}),
        dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(json::parse(hosttest::readText(dir / "bom.json"))["frame"], 30);
}

TEST_F(CliTest, ASecondProgramOnTheSameDataFolderSaysItIsInUse) {
    std::filesystem::create_directories(dir / "data");
    {
        // The test holds the lock itself, so the process number in the message is this process's
        // own. The lock goes at the end of the block, and the same command then has to succeed.
        const engine::FolderLock held(dir / "data");
        ASSERT_TRUE(held.held()) << held.problem();
        const auto run =
            runValcrest(headless({"--start", "demo", "--script", script("set Coin int 7\n")}), dir.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("is in use by another program (process " + std::to_string(getpid()) + ")"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(engine::Store(dir / "data" / "store.plist").getInt("Coin"), 0);  // nothing written
    }
    const auto run =
        runValcrest(headless({"--start", "demo", "--script", script("set Coin int 7\n")}), dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(engine::Store(dir / "data" / "store.plist").getInt("Coin"), 7);
}

TEST_F(CliTest, TapOnAnUnknownPictureStopsTheRun) {
    const auto run = runValcrest(headless({"--start", "demo", "--script",
                                           script("wait 0.1\ntap-on Nothing_Like_It.png\ndump late.json\n")}),
                                 dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Nothing_Like_It.png"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "late.json"));
}

TEST_F(CliTest, HeadlessWithoutDataUsesAFreshFolderAndSaysSo) {
    const std::vector<std::string> args{"--headless", "--assets", VALCREST_TEST_ASSETS,      "--start",
                                        "demo",       "--script", script("set Coin int 7\n")};
    // Both places where a player's saved game could be are moved into the test's folder, so that a
    // folder made there by mistake would be seen.
    const auto run = runValcrest(
        args, dir.path(), {"XDG_DATA_HOME=" + (dir / "xdg").string(), "HOME=" + (dir / "home").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg/valcrest")) << "the player's saved game is not touched";
    EXPECT_FALSE(std::filesystem::exists(dir / "home/.local/share/valcrest"));

    const std::string said = "fresh folder, ";
    const auto at = run.err.find(said);
    ASSERT_NE(at, std::string::npos) << run.err;
    // The folder's name is what stands between the words above and the next comma: "fresh folder,
    // /tmp/x, ..." gives /tmp/x.
    const std::string folder =
        run.err.substr(at + said.size(), run.err.find(',', at + said.size()) - at - said.size());
    EXPECT_FALSE(folder.empty());
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder << " is removed at the end";
}

TEST_F(CliTest, HelpListsEveryOptionAndVersionPrintsIt) {
    const auto help = runValcrest({"--help"}, dir.path());
    ASSERT_EQ(help.status, 0);
    // The names come from the program's own list, so an option added without a line in the help
    // fails here. The space after the name keeps a longer option with the same beginning from
    // counting.
    for (const std::string& option : host::optionNames())
        EXPECT_NE(help.out.find("\n  " + option + " "), std::string::npos) << option << " has no line";
    for (const char* part : {"Controls:", "Enter", "F11", "game controller", "XDG_DATA_HOME", "Exit status"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;

    const auto version = runValcrest({"--version"}, dir.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("valcrest ") + VALCREST_TEST_VERSION + "\n");
}

TEST_F(CliTest, AFolderWithoutTheGamesAssetsExitsOneNamingItAndWhatIsMissing) {
    // The folder exists, so the option itself is good and the status is 1; a folder that does not
    // exist is a bad option and gives 2.
    std::filesystem::create_directories(dir / "not-assets");
    hosttest::writeText(dir / "not-assets/readme.txt", "x");
    const auto run = runValcrest({"--headless", "--assets", (dir / "not-assets").string()}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find((dir / "not-assets").string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("GameData.plist"), std::string::npos) << run.err;
}

TEST_F(CliTest, WithoutADisplayTheWindowDoesNotOpenInvisibly) {
    // Names without a value take the variables out of the environment. SDL_VIDEODRIVER goes too,
    // as a driver chosen by the test machine could open a window that nobody sees.
    const auto run = runValcrest({"--assets", VALCREST_TEST_ASSETS, "--data", (dir / "data").string()},
                                 dir.path(), {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no window could be opened"), std::string::npos) << run.err;
}

// The keys a keyboard player presses, through a whole trip from the title into a game: the
// same shortcuts as the window's.
TEST_F(CliTest, KeysPressTheScreensMainButtonsAndPlay) {
    // The first line marks the tutorial as done before the game starts, so that the keys meet play
    // and not the tutorial's pages. Each dump is taken after a wait long enough for the change of
    // screen.
    const auto run = runValcrest(headless({"--start", "title", "--script", script(R"(set TUTORIAL bool true
wait 3
key enter          # PLAY
wait 2.5
dump intro.json
key space          # skips the intro
wait 6
dump playing.json
key right          # fires
frames 2
dump fired.json
key p
wait 1
dump paused.json
key p
wait 2
dump resumed.json
)")}),
                                 dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto state = [&](const char* file) { return json::parse(hosttest::readText(dir / file)); };
    EXPECT_EQ(state("intro.json")["scene"], "IntroScene");
    const json playing = state("playing.json");
    ASSERT_EQ(playing["scene"], "GamePlayScene");
    // The state goes 2, 5, 2: in play, paused by the first p, and in play again after the second.
    EXPECT_EQ(playing["state"]["_mGameState"], 2);
    EXPECT_EQ(state("fired.json")["state"]["_characterState"], 2) << "attacking";
    EXPECT_EQ(state("paused.json")["state"]["_mGameState"], 5);
    EXPECT_EQ(state("resumed.json")["state"]["_mGameState"], 2);
}

TEST_F(CliTest, ArrowsMoveTheCharacterStripAndEnterPressesItsButton) {
    // The strip moves from card 1 to card 2 and then gets three steps back where there is room for
    // two. The last one must leave it at 0 and not go below.
    const auto run = runValcrest(headless({"--start", "title", "--script", script(R"(wait 3
tap-on VC_Title_CharacterButton_0.png
wait 1.5
key right
wait 0.5
dump right.json
key left
wait 0.5
key a
wait 0.5
key left           # nothing: the random card is the first
wait 0.5
dump first.json
key enter          # selects the random choice
wait 0.5
dump selected.json
key enter          # plays
wait 2
dump played.json
)")}),
                                 dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto state = [&](const char* file) { return json::parse(hosttest::readText(dir / file)); };
    // The card the strip is moving to. The random card is 0, so a character's card is one above
    // the character's number.
    const auto focus = [&](const char* file) {
        return state(file)["state"]["CharactersLayer"]["_scrollTargetCharacterNumber"].get<int>();
    };
    EXPECT_EQ(focus("right.json"), 2) << "from character 0's card to character 1's";
    EXPECT_EQ(focus("first.json"), 0);
    // The choice is saved as 99, not as the number of the card. The first Enter only selects; it
    // takes the second to leave for the game.
    EXPECT_EQ(state("selected.json")["store"]["Chracter_Number"], 99);
    EXPECT_EQ(state("played.json")["scene"], "IntroScene");
}

TEST_F(CliTest, EnterTurnsTheTutorialsPage) {
    // The data folder is new and the script sets nothing, so the tutorial counts as not done.
    const auto run =
        runValcrest(headless({"--start", "gameplay", "--script",
                              script("wait 3\ndump before.json\nkey enter\nwait 1.5\ndump after.json\n")}),
                    dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const json before = json::parse(hosttest::readText(dir / "before.json"));
    const json after = json::parse(hosttest::readText(dir / "after.json"));
    EXPECT_EQ(before["state"]["_mGameState"], 1) << "a fresh save starts with the tutorial";
    EXPECT_EQ(before["state"]["_mAndroidState"], 1);
    EXPECT_EQ(after["state"]["_mAndroidState"], 2) << "its second step";
}

TEST_F(CliTest, CharacterNinetyNineDrawsAnUnlockedSoldier) {
    // Only character 6 open: the draw has one answer.
    ASSERT_EQ(
        runValcrest(headless({"--start", "title", "--script",
                              script("set Chracter_Open_0 bool false\nset Chracter_Open_6 bool true\n")}),
                    dir.path())
            .status,
        0);
    // Uses the same data folder as the run above, so it starts with the characters that run opened
    // and closed.
    const auto run = runValcrest(headless({"--start", "gameplay", "--character", "99", "--script",
                                           script("wait 0.1\ndump drawn.json\n")}),
                                 dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // 99 is no soldier's own number, so it has to be accepted as a request for a draw before the
    // game is given character 6.
    EXPECT_EQ(run.err.find("not a character"), std::string::npos) << run.err;
    EXPECT_EQ(json::parse(hosttest::readText(dir / "drawn.json"))["state"]["_characterNumber"], 6);
}

}  // namespace
