// Every file name the game spells out must exist in the generated asset folder, with the
// counts of the game data and the frame ranges the game plays filled in.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AssetFiles.h"

namespace assettest {
namespace {

// Both ends are included, so range(0, 3) is 0, 1, 2, 3. When last is below first the result is
// empty, which is how a count of 0 becomes range(0, -1) and yields no names.
std::vector<int> range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

const std::vector<int> kCharacters = range(0, 14);

class GeneratedAssets : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body, so the tests use
    // the three roots without checking them again.
    void SetUp() override {
        data_ = Plist::load(assetDir() / "GameData.plist");
        ASSERT_TRUE(data_.ok()) << "GameData.plist is missing or not a property list";
        atlas_ = Plist::load(assetDir() / "BreakBlock_Images.plist");
        ASSERT_TRUE(atlas_.ok()) << "BreakBlock_Images.plist is missing or not a property list";
        fonts_ = Plist::load(assetDir() / "fonts" / "fonts.plist");
        ASSERT_TRUE(fonts_.ok()) << "fonts/fonts.plist is missing or not a property list";
    }

    plist_t character(int n) const {
        return child(child(data_.root(), "CharacterDatas"), "Character_" + std::to_string(n));
    }
    // A missing key or a value that is not an integer counts as 0, so that character adds no names
    // to the pattern instead of failing here.
    int count(int n, const std::string& key) const {
        return static_cast<int>(integerOf(child(character(n), key)).value_or(0));
    }
    // The "?" fallback ends up inside a file name, as in GP_GunBullet_?_0.png, so a missing key
    // can be recognised in the reported name.
    std::string text(int n, const std::string& key) const {
        return stringOf(child(character(n), key)).value_or("?");
    }

    // Names produced by one pattern of the list; empty optional when no rule knows the pattern.
    std::optional<std::vector<std::string>> expand(const std::string& pattern) const;

    bool isAtlasFrame(const std::string& name) const {
        return child(child(atlas_.root(), "frames"), name) != nullptr;
    }

    Plist data_, atlas_, fonts_;
};

// Each value replaces the leftmost placeholder still left, so "CharacterRun_%d_%d.png" with {"3",
// "1"} gives CharacterRun_3_1.png. Surplus values are ignored and surplus placeholders stay in the
// text.
std::string fill(std::string pattern, const std::vector<std::string>& values) {
    for (const auto& v : values) {
        // find returns npos, the largest size_t, for an absent placeholder, so min picks whichever
        // comes first and is npos only when neither is left.
        const size_t at = std::min(pattern.find("%d"), pattern.find("%s"));
        if (at == std::string::npos) break;
        pattern.replace(at, 2, v);
    }
    return pattern;
}

// Rules are chosen by comparing the whole pattern text. An empty optional means that no rule
// matched, while an empty list means that a rule matched but the game data gave it no frames; the
// caller reports the two cases differently.
std::optional<std::vector<std::string>> GeneratedAssets::expand(const std::string& pattern) const {
    using Names = std::vector<std::string>;
    // Asks frames anew for each character, so their picture counts may differ: two characters with
    // counts 2 and 3 give five names.
    auto perCharacter = [&](const std::vector<int>& who, const std::function<std::vector<int>(int)>& frames) {
        Names out;
        for (int c : who)
            for (int f : frames(c)) out.push_back(fill(pattern, {std::to_string(c), std::to_string(f)}));
        return out;
    };
    auto single = [&](const std::vector<int>& values) {
        Names out;
        for (int v : values) out.push_back(fill(pattern, {std::to_string(v)}));
        return out;
    };
    // Turns a count into zero-based frame numbers: a count of 4 gives 0 to 3. The returned
    // function keeps its own copy of key and so does not depend on the argument's lifetime.
    auto counted = [&](const std::string& key) {
        return [this, key](int c) { return range(0, count(c, key) - 1); };
    };
    // Entry 99 is expected only among the layer pictures and country icons, so three patterns use
    // this longer list and the others keep to kCharacters.
    std::vector<int> withRandom = kCharacters;
    withRandom.push_back(99);

    // patterns with two numbers: character and frame
    if (pattern == "CharacterAttack_%d_%d.png")
        return perCharacter(kCharacters, counted("Attack_ImageCount"));
    if (pattern == "CharacterNormal_%d_%d.png")
        return perCharacter(kCharacters, counted("Normal_ImageCount"));
    if (pattern == "CharacterRun_%d_%d.png") return perCharacter(kCharacters, counted("Run_ImageCount"));
    if (pattern == "CharacterLayer_Ch_%d_%d.png")
        return perCharacter(withRandom, counted("Normal_ImageCount"));
    if (pattern == "CharacterLayer_Ch_%d_Action_%d.png")
        return perCharacter(kCharacters, counted("CharacterPoseCount"));
    if (pattern == "GP_BreakBlock_%d_%d.png") {
        Names out;
        for (int b = 0; b < 4; ++b) {
            // Only the number of keys matters here: a block with three pieces gives the indices 0,
            // 1 and 2 whatever its keys are called. A block absent from the data adds no names.
            const auto pieces =
                keysOf(child(child(data_.root(), "BlockBreakDatas"), "Block_" + std::to_string(b)));
            for (size_t i = 0; i < pieces.size(); ++i)
                out.push_back(fill(pattern, {std::to_string(b), std::to_string(i)}));
        }
        return out;
    }
    if (pattern == "GP_BreakCapsule_%d_%d.png")
        return perCharacter(range(0, 3), [](int) { return range(0, 2); });

    // one number: a character
    for (const char* p :
         {"CharacterAttack_%d_0.png", "CharacterBooster_%d_0.png", "CharacterBooster_%d_1.png",
          "CharacterLayer_ChCopy_%d.png", "CharacterLayer_Ch_%d_Action_0.png", "CharacterNormal_%d_0.png",
          "CharacterRun_%d_0.png", "CharacterSpecial_%d_0.png", "CharacterStern_%d.png"})
        if (pattern == p) return single(kCharacters);
    if (pattern == "CharacterLayer_Ch_%d_0.png") return single(withRandom);
    // The icon number is a string in the data and enters the name as written. Characters with the
    // same number yield the same name again, and each copy is checked and counted.
    if (pattern == "CharacterLayer_CountryIcon_%s.png") {
        Names out;
        for (int c : withRandom) out.push_back(fill(pattern, {text(c, "CountryIconNumber")}));
        return out;
    }
    if (pattern == "CharacterLayer_CountryIcon_Star_a%s.png") {
        Names out;
        for (int c : kCharacters) out.push_back(fill(pattern, {text(c, "StarIconNumber")}));
        return out;
    }

    // one number: a frame of an animation the game plays
    static const std::map<std::string, std::vector<int>> frames = {
        {"CharacterAttack_Effect_%d.png", range(1, 4)},
        {"CharacterSpecialEF_0_%d.png", range(1, 7)},
        {"CharacterSpecialEF_14_%d.png", range(0, 6)},
        {"CharacterSpecialEF_1_%d.png", range(0, 7)},
        {"CharacterSpecialEF_3_%d.png", range(0, 6)},
        {"CharacterSpecialEF_6_%d.png", range(0, 10)},
        {"CharacterSpecialEF_8_%d.png", range(1, 3)},
        {"CharacterSpecial_0_%d.png", range(0, 17)},
        {"CharacterSpecial_12_%d.png", range(0, 12)},
        {"CharacterSpecial_1_%d.png", range(0, 9)},
        {"CharacterSpecial_2_%d.png", range(0, 10)},
        {"CharacterSpecial_3_%d.png", range(0, 11)},
        {"CharacterSpecial_4_%d.png", range(1, 17)},
        {"CharacterSpecial_5_%d.png", range(0, 4)},
        {"CharacterSpecial_6_%d.png", range(0, 6)},
        {"CharacterSpecial_7_%d.png", range(1, 4)},
        {"CharacterSpecial_8_%d.png", range(0, 6)},
        {"CharacterSpecial_9_%d.png", range(0, 5)},
        {"GP_BlockCapsule_%d.png", range(0, 3)},
        {"GP_Block_%d.png", range(0, 3)},
        {"GP_Bottom_%d.png", range(0, 2)},
        {"GP_Coin_%d.png", range(0, 3)},
        {"GP_GunBicType_%d.png", range(0, 3)},
        {"GP_GunSmallType_%d.png", range(0, 3)},
        {"GP_Stern_%d.png", range(0, 5)},
    };
    if (auto it = frames.find(pattern); it != frames.end()) return single(it->second);
    // Here the piece number is part of the listed pattern itself, so six patterns are compared,
    // and the one that matches expands to variants 0 and 1.
    for (int piece = 0; piece < 6; ++piece)
        if (pattern == "GP_Wall_" + std::to_string(piece) + "_%d.png") return single(range(0, 1));
    return std::nullopt;
}

std::vector<std::string> readList() {
    std::ifstream in(VALCREST_ASSET_NAMES);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        // Blank lines and lines starting with # are not names. A list that cannot be opened gives
        // an empty vector, which the caller's size check turns into a failure.
        if (line.empty() || line[0] == '#') continue;
        names.push_back(line);
    }
    return names;
}

// Entries with a % go through expand and the others are taken as they stand. Each resulting name
// is then looked up where its kind lives: .ttf names in fonts.plist and from there in the fonts
// folder, block and capsule pieces in the atlas, the rest as files of their own.
TEST_F(GeneratedAssets, EveryNameOfTheListExists) {
    const auto list = readList();
    ASSERT_GT(list.size(), 300u) << "the name list fixture is missing or truncated";
    int checked = 0;
    for (const auto& entry : list) {
        std::vector<std::string> names{entry};
        if (entry.find('%') != std::string::npos) {
            const auto expanded = expand(entry);
            if (!expanded) {
                // This failure does not stop the test, so one run reports each pattern that lacks
                // a rule.
                ADD_FAILURE() << "no rule expands " << entry;
                continue;
            }
            EXPECT_FALSE(expanded->empty()) << entry << " expands to nothing";
            names = *expanded;
        }
        for (const auto& name : names) {
            ++checked;
            // The length is tested first because size() - 4 would wrap round for a shorter name
            // and make substr throw.
            if (name.size() > 4 && name.substr(name.size() - 4) == ".ttf") {
                // a file, or a chain of faces
                plist_t entry = child(fonts_.root(), name);
                ASSERT_NE(entry, nullptr) << "fonts/fonts.plist has no entry for " << name;
                std::vector<std::string> files;
                // An entry is either one string or an array of them. Array items that are not
                // strings are dropped, so an array without a string fails the emptiness check
                // below.
                if (plist_get_node_type(entry) == PLIST_ARRAY) {
                    for (uint32_t i = 0; i < plist_array_get_size(entry); ++i)
                        if (auto f = stringOf(plist_array_get_item(entry, i))) files.push_back(*f);
                } else if (auto f = stringOf(entry)) {
                    files.push_back(*f);
                }
                ASSERT_FALSE(files.empty()) << name << " names no font file";
                for (const auto& file : files)
                    EXPECT_TRUE(std::filesystem::exists(assetDir() / "fonts" / file))
                        << name << " -> " << file;
            } else if (name.rfind("GP_BreakBlock_", 0) == 0 || name.rfind("GP_BreakCapsule_", 0) == 0) {
                EXPECT_TRUE(isAtlasFrame(name)) << name << " is not a frame of BreakBlock_Images.plist";
            } else {
                EXPECT_TRUE(std::filesystem::exists(assetDir() / name)) << "missing " << name;
            }
        }
    }
    // The size check at the top counts lines of the list; this one counts names after expansion,
    // so it also notices counts in the game data that have shrunk.
    EXPECT_GT(checked, 900);
}

// Frames the game plays whose names the list gives only by the ends of their range, and the
// bullet pictures whose names come from the game data.
TEST_F(GeneratedAssets, FramesBetweenListedEndsAndBulletsExist) {
    // Some of these ranges reach further than the ones in expand: CharacterSpecial_5 runs from 0
    // to 4 there and from 0 to 8 here. Where the two overlap, a file is simply checked twice.
    const std::vector<std::pair<std::string, std::vector<int>>> played = {
        {"CharacterSpecial_11_%d.png", range(0, 9)},   {"CharacterSpecial_13_%d.png", range(0, 13)},
        {"CharacterSpecial_10_%d.png", range(0, 6)},   {"CharacterSpecial_14_%d.png", range(0, 2)},
        {"CharacterSpecial_5_%d.png", range(0, 8)},    {"CharacterSpecial_9_%d.png", range(0, 6)},
        {"CharacterSpecial_8_%d.png", range(0, 8)},    {"CharacterSpecialEF_10_%d.png", range(0, 4)},
        {"CharacterSpecialEF_11_%d.png", range(0, 7)}, {"CharacterSpecialEF_12_%d.png", range(0, 6)},
        {"CharacterSpecialEF_13_%d.png", range(0, 3)}, {"CharacterSpecialEF_9_%d.png", range(0, 5)},
        {"CharacterSpecialEF_2_%d.png", range(0, 4)},  {"CharacterSpecialEF_4_%d.png", range(0, 3)},
        {"CharacterSpecialEF_3_%d.png", range(0, 8)},  {"CharacterSpecialEF_6_%d.png", range(0, 12)},
        {"CharacterSpecialEF_8_%d.png", range(0, 4)},  {"CharacterSpecialEF_0_%d.png", range(0, 8)},
    };
    for (const auto& [pattern, frames] : played)
        for (int f : frames) {
            const std::string name = fill(pattern, {std::to_string(f)});
            EXPECT_TRUE(std::filesystem::exists(assetDir() / name)) << "missing " << name;
        }
    for (int c : kCharacters)
        for (int colour = 0; colour < 4; ++colour) {
            // Fifteen characters times four colours makes 60 lookups; characters with the same
            // BulletFileName repeat the same four files.
            const std::string name =
                "GP_GunBullet_" + text(c, "BulletFileName") + "_" + std::to_string(colour) + ".png";
            EXPECT_TRUE(std::filesystem::exists(assetDir() / name)) << "missing " << name;
        }
}

}  // namespace
}  // namespace assettest
