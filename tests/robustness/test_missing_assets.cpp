// Plays a short scripted game with one asset file taken away, for a sample of every kind of
// asset: the program must end normally and name the missing file in exactly one log line.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/HostTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Through the countdown, then reloads (left half) and shots (right half) spaced so that each
// bullet lands: some hit, most miss and spray particles.
constexpr const char* kGameScript = R"(set TUTORIAL bool true
wait 6
tap 490 500
wait 0.3
tap 150 500
wait 0.2
tap 490 500
wait 0.3
tap 150 500
wait 0.2
tap 490 500
wait 0.3
tap 150 500
wait 0.2
tap 490 500
wait 3
)";

// The logo, the title, its play button, and the start of the story.
constexpr const char* kFrontScript = R"(wait 6
tap-on VC_Title_PlayButton_0.png
wait 4
)";

struct Case {
    const char* file;  // relative to the asset folder
    const char* start;
    const char* script;
};

const Case kCases[] = {
    {"GP_Background.png", "gameplay", kGameScript},
    {"BreakBlock_Images.plist", "gameplay", kGameScript},
    {"BreakBlock_Images.png", "gameplay", kGameScript},
    {"CharacterNormal_0_0.png", "gameplay", kGameScript},
    {"CharacterAttack_0_0.png", "gameplay", kGameScript},
    {"NumberFont.fnt", "gameplay", kGameScript},
    {"NumberFont.png", "gameplay", kGameScript},
    {"fonts/unifont.otf", "gameplay", kGameScript},
    {"fonts/fonts.plist", "gameplay", kGameScript},
    {"Particle_Bullet.plist", "gameplay", kGameScript},
    {"Particle_Bullet.png", "gameplay", kGameScript},
    {"Sound_Shoot.wav", "gameplay", kGameScript},
    {"GamePlay_Background_BGM.mp3", "gameplay", kGameScript},
    {"GameData.plist", "gameplay", kGameScript},
    {"Logo_Title.png", "logo", kFrontScript},
    {"VC_Title_Background.png", "logo", kFrontScript},
    {"GameData.plist", "logo", kFrontScript},
};

// Names the case in test names and messages.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.file << " from " << c.start;
}

// A copy of the asset folder made of symbolic links, without `left_out`.
void linkAssets(const fs::path& from, const fs::path& to, const std::string& leftOut) {
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path relative = fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(to / relative);
        } else if (relative != leftOut && relative != ".stamp") {
            fs::create_directories((to / relative).parent_path());
            fs::create_symlink(fs::absolute(entry.path()), to / relative);
        }
    }
}

// Lines of `log` that name `file` (by its last component, not as part of a longer name).
std::vector<std::string> linesNaming(const std::string& log, const std::string& file) {
    const std::string name = fs::path(file).filename().string();
    std::vector<std::string> found;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
            const unsigned char before = at == 0 ? ' ' : static_cast<unsigned char>(line[at - 1]);
            if (!std::isalnum(before) && before != '_') {
                found.push_back(line);
                break;
            }
        }
    }
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n  " + l;
    return out;
}

struct Played {
    hosttest::ProgramRun run;
    std::string log;  // both outputs
};

// Plays `script` from `start` on the assets in `assets`, with a fresh data folder.
Played play(const fs::path& work, const fs::path& assets, const char* start, const char* script) {
    hosttest::writeText(work / "script.txt", script);
    fs::create_directories(work / "data");
    // --sound: the real audio backend looks its files up (on SDL's dummy device); the
    // recording one would never notice a missing sound.
    Played p;
    p.run = hosttest::runValcrest(
        {"--headless", "--start", start, "--clock", "1800000000", "--assets", assets.string(), "--data",
         (work / "data").string(), "--script", (work / "script.txt").string(), "--sound"},
        work, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    p.log = p.run.err + p.run.out;
    return p;
}

void expectCleanEnd(const Played& p) {
    EXPECT_EQ(p.run.status, 0) << p.log;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_EQ(p.log.find(report), std::string::npos) << p.log;
}

std::string testName(const Case& c) {
    std::string name = c.file;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return c.script == kFrontScript ? name + "_from_logo" : name;
}

class MissingAsset : public ::testing::TestWithParam<Case> {
protected:
    hosttest::TempDir _work;
};

}  // namespace

TEST_P(MissingAsset, PlaysOnAndNamesTheFileOnce) {
    const Case& c = GetParam();
    ASSERT_TRUE(fs::is_regular_file(fs::path(VALCREST_ASSET_DIR) / c.file)) << c.file << " is not an asset";
    linkAssets(VALCREST_ASSET_DIR, _work / "assets", c.file);
    ASSERT_FALSE(fs::exists(_work / "assets" / c.file));

    const Played p = play(_work.path(), _work / "assets", c.start, c.script);
    expectCleanEnd(p);
    const auto naming = linesNaming(p.log, c.file);
    EXPECT_EQ(naming.size(), 1u) << "lines naming " << c.file << ":" << joined(naming) << "\nwhole log:\n"
                                 << p.log;
}

INSTANTIATE_TEST_SUITE_P(Robustness, MissingAsset, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return testName(info.param); });

// With every file there, the same runs name none of the files above: the line a missing file
// gives is the only one that names it.
TEST(CompleteAssets, NameNoneOfTheSampledFiles) {
    for (const char* start : {"gameplay", "logo"}) {
        SCOPED_TRACE(start);
        hosttest::TempDir work;
        const bool front = std::string(start) == "logo";
        const Played p = play(work.path(), VALCREST_ASSET_DIR, start, front ? kFrontScript : kGameScript);
        expectCleanEnd(p);
        for (const Case& c : kCases)
            EXPECT_EQ(linesNaming(p.log, c.file), std::vector<std::string>{}) << c.file;
    }
}
