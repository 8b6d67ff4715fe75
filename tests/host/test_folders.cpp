/*
 * Checks how the host picks its data folder, its asset folder and its language. The data folder
 * and language cases are tables run through one loop, with a map standing in for the process
 * environment so that a case need not touch the real one. The asset folder test instead grows one
 * temporary tree step by step, so its expectations hold only in the order they are written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "host/desktop/Environment.h"
#include "host/desktop/Folders.h"
#include "tests/host/HostTestSupport.h"

namespace {

// The lambda keeps its own copy of the map, so the environment stays usable after the argument is
// gone. A missing name gives nullopt and a name mapped to "" gives an empty string, which lets the
// cases tell unset from empty.
host::Environment fakeEnv(std::map<std::string, std::string> vars) {
    return [vars](const std::string& name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(Folders, DataFolderFollowsOptionThenXdgThenHome) {
    const struct {
        std::optional<std::filesystem::path> option;
        std::map<std::string, std::string> env;
        std::optional<std::filesystem::path> expected;
    } cases[] = {
        {"/d", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/d"},
        {"rel/d", {}, "rel/d"},
        {std::nullopt, {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/valcrest"},
        // A relative XDG_DATA_HOME is invalid and ignored, as is an empty one.
        {std::nullopt, {{"XDG_DATA_HOME", "x"}, {"HOME", "/h"}}, "/h/.local/share/valcrest"},
        {std::nullopt, {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/valcrest"},
        {std::nullopt, {{"HOME", "/h"}}, "/h/.local/share/valcrest"},
        {std::nullopt, {{"HOME", ""}}, std::nullopt},
        {std::nullopt, {}, std::nullopt},
    };
    // An option is taken as given, even a relative one. XDG_DATA_HOME gets "valcrest" appended, so
    // "/x" becomes "/x/valcrest".
    for (const auto& c : cases) EXPECT_EQ(host::chooseDataDir(c.option, fakeEnv(c.env)), c.expected);
}

TEST(Folders, AssetFolderFollowsOptionThenBesideThenShareThenBuildTree) {
    // An installed tree under prefix/, and a build tree elsewhere.
    hosttest::TempDir dir;
    const auto bin = dir / "prefix/bin";
    const auto share = dir / "prefix/share/valcrest";
    const host::BuildTree build{dir / "build", dir / "build/assets"};
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(dir / "build/host/desktop");

    EXPECT_EQ(host::chooseAssetDir("/a", bin, build), "/a");
    EXPECT_EQ(host::chooseAssetDir(std::nullopt, bin, build), "") << "outside the build tree, not its assets";
    EXPECT_EQ(host::chooseAssetDir(std::nullopt, {}, build), "");
    // build/assets is never created on disk, yet it is the expected answer: this choice rests on
    // where the program lies, not on the folder existing.
    EXPECT_EQ(host::chooseAssetDir(std::nullopt, dir / "build/host/desktop", build), build.assetDir);
    // Three steps up from build/host/desktop lead back to dir itself. Comparing the unresolved
    // path with the build folder's would wrongly match.
    EXPECT_EQ(host::chooseAssetDir(std::nullopt, dir / "build/host/desktop/../../..", build), "")
        << "a path that only spells the build folder's name is not inside it";

    // Made only now, because the earlier calls with bin expect no folder to be found.
    std::filesystem::create_directories(share);
    EXPECT_EQ(host::chooseAssetDir(std::nullopt, bin, build), share);
    // A file named "assets" is not an asset folder.
    hosttest::writeText(bin / "assets", "x");
    EXPECT_EQ(host::chooseAssetDir(std::nullopt, bin, build), share);
    // The file has to go first: a folder can't be created under a name that a file holds.
    std::filesystem::remove(bin / "assets");
    std::filesystem::create_directories(bin / "assets");
    EXPECT_EQ(host::chooseAssetDir(std::nullopt, bin, build), bin / "assets")
        << "beside the program comes first";
}

TEST(Folders, AFolderIsTheGamesAssetsWhenItHoldsAnyOfItsMarkers) {
    hosttest::TempDir dir;
    const auto missing = host::missingAssetMarkers(dir.path());
    EXPECT_EQ(missing.size(), 4u);
    EXPECT_NE(std::find(missing.begin(), missing.end(), "GameData.plist"), missing.end());
    // One marker takes the list from four names to none, not to three.
    hosttest::writeText(dir / "Logo_Title.png", "x");
    EXPECT_TRUE(host::missingAssetMarkers(dir.path()).empty()) << "one file missing is the game's to report";
    EXPECT_EQ(host::missingAssetMarkers(dir / "nowhere").size(), 4u);
}

TEST(Environment, LanguageFromLocale) {
    const struct {
        std::map<std::string, std::string> env;
        engine::Language expected;
    } cases[] = {
        {{}, engine::Language::English},
        {{{"LANG", "ko_KR.UTF-8"}}, engine::Language::Korean},
        {{{"LANG", "ja_JP.UTF-8"}}, engine::Language::Japanese},
        {{{"LANG", "ru_RU.UTF-8"}}, engine::Language::Russian},
        {{{"LANG", "de_DE.UTF-8"}}, engine::Language::English},
        {{{"LC_ALL", "ru_RU"}, {"LANG", "ko_KR"}}, engine::Language::Russian},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "ko_KR"}}, engine::Language::Japanese},
    };
    // LC_ALL comes before LC_MESSAGES and that before LANG, and an empty value is passed over:
    // with LC_ALL "", LC_MESSAGES ja_JP and LANG ko_KR the answer is Japanese.
    for (const auto& c : cases) EXPECT_EQ(host::languageFromEnvironment(fakeEnv(c.env)), c.expected);
}

}  // namespace
