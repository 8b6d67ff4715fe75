/*
 * Checks how names are looked up across an ordered list of root folders, using real files in a
 * temporary folder. The first root holding a file of that name wins, and read() follows the same
 * order as find(). A miss gives nullopt from both, but read() also logs it and calls the missing
 * hook.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/data/Assets.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(Assets, FindsNamesInRootOrder) {
    TempDir dir;
    fs::create_directories(dir / "patch" / "fonts");
    fs::create_directories(dir / "base" / "fonts");
    fs::create_directories(dir / "base" / "Title_Logo.png");  // a folder is not an asset
    writeBytes(dir / "base" / "fonts" / "fonts.plist", "base");
    writeBytes(dir / "patch" / "fonts" / "fonts.plist", "patch");
    writeBytes(dir / "base" / "Sound_Button.wav", "wav");
    writeBytes(dir / "patch" / "Title_Logo.png", "png");

    Assets assets({dir / "patch", dir / "base"});
    EXPECT_EQ(assets.find("fonts/fonts.plist"), dir / "patch" / "fonts" / "fonts.plist");
    EXPECT_EQ(assets.find("Sound_Button.wav"), dir / "base" / "Sound_Button.wav");
    EXPECT_EQ(assets.find("Title_Logo.png"), dir / "patch" / "Title_Logo.png");
    // An absolute path names its file directly: the result is that same path, and nullopt if
    // nothing is there.
    EXPECT_EQ(assets.find((dir / "base" / "Sound_Button.wav").string()), dir / "base" / "Sound_Button.wav");
    EXPECT_EQ(assets.find(""), std::nullopt);
    EXPECT_EQ(assets.find("missing.png"), std::nullopt);
    EXPECT_EQ(assets.find((dir / "nowhere.png").string()), std::nullopt);
    EXPECT_EQ(assets.read("fonts/fonts.plist"), "patch");
}

TEST(Assets, ReadingAMissingFileLogsItAndTellsTheHook) {
    TempDir dir;
    Assets assets({dir.path()});
    std::vector<std::string> missing;
    assets.setMissingHook([&](const std::string& name) { missing.push_back(name); });

    LogCapture log;
    EXPECT_EQ(assets.read("GameData.plist"), std::nullopt);
    // One line in all, and one line with the name, so a miss can't also log a second, vaguer
    // message.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("GameData.plist"), 1u);
    EXPECT_EQ(missing, std::vector<std::string>{"GameData.plist"});

    // find() stays quiet: its callers log with their own context.
    EXPECT_EQ(assets.find("Other.png"), std::nullopt);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(missing.size(), 1u);
}
