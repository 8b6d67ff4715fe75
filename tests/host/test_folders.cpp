#include <gtest/gtest.h>

#include <map>

#include "host/desktop/Environment.h"
#include "host/desktop/Folders.h"
#include "tests/host/HostTestSupport.h"

namespace {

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
    for (const auto& c : cases) EXPECT_EQ(host::chooseDataDir(c.option, fakeEnv(c.env)), c.expected);
}

TEST(Folders, AssetFolderFollowsOptionThenBesideExecutableThenBuild) {
    hosttest::TempDir dir;
    const auto exe = dir / "bin";
    std::filesystem::create_directories(exe);
    EXPECT_EQ(host::chooseAssetDir("/a", exe, "/build/assets"), "/a");
    EXPECT_EQ(host::chooseAssetDir(std::nullopt, exe, "/build/assets"), "/build/assets");
    EXPECT_EQ(host::chooseAssetDir(std::nullopt, {}, "/build/assets"), "/build/assets");
    // A file named "assets" is not an asset folder.
    hosttest::writeText(exe / "assets", "x");
    EXPECT_EQ(host::chooseAssetDir(std::nullopt, exe, "/build/assets"), "/build/assets");
    std::filesystem::remove(exe / "assets");
    std::filesystem::create_directories(exe / "assets");
    EXPECT_EQ(host::chooseAssetDir(std::nullopt, exe, "/build/assets"), exe / "assets");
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
    for (const auto& c : cases) EXPECT_EQ(host::languageFromEnvironment(fakeEnv(c.env)), c.expected);
}

}  // namespace
