// "GameData.plist" carries every key the game reads, with its type, for every character.
#include <gtest/gtest.h>

#include <string>

#include "AssetFiles.h"

namespace assettest {
namespace {

// Point is not a property list type of its own: it is a string that pointOf must be able to parse.
enum class Kind { String, Point, Integer, Real, Bool };

struct Key {
    const char* name;
    Kind kind;
};

// Each key here is mandatory for all of characters 0 to 14, so adding a line demands it of fifteen
// entries at once.
const Key kCharacterKeys[] = {
    {"BulletFileName", Kind::String},      {"BulletPoint", Kind::Point},
    {"BulletFrameNumber", Kind::Integer},  {"Attack_AnimationTime", Kind::Real},
    {"Attack_ImageCount", Kind::Integer},  {"Normal_AnimationTime", Kind::Real},
    {"Normal_ImageCount", Kind::Integer},  {"Run_AnimationTime", Kind::Real},
    {"Run_ImageCount", Kind::Integer},     {"SternAnimation_Point", Kind::Point},
    {"Normal_Effect_Point", Kind::Point},  {"isDouble_Attack", Kind::Bool},
    {"isAttackNormal_Effect", Kind::Bool}, {"CharacterPoseTime", Kind::Real},
    {"CharacterPoseCount", Kind::Integer}, {"CountryIconNumber", Kind::String},
    {"StarIconNumber", Kind::String},
};

// Character_99 is held to these three keys instead of the full list.
const Key kRandomCardKeys[] = {{"Normal_AnimationTime", Kind::Real},
                               {"Normal_ImageCount", Kind::Integer},
                               {"CountryIconNumber", Kind::String}};

// A failed ASSERT leaves only this function, so the caller's loop goes on and one run can report
// several bad keys. The presence and type checks come first because the value checks dereference
// the optional.
void expectKey(plist_t dict, const Key& key, const std::string& where) {
    plist_t node = child(dict, key.name);
    ASSERT_NE(node, nullptr) << where << " has no " << key.name;
    switch (key.kind) {
        case Kind::String:
            ASSERT_TRUE(stringOf(node).has_value()) << where << "/" << key.name << " is not a string";
            EXPECT_FALSE(stringOf(node)->empty()) << where << "/" << key.name;
            break;
        case Kind::Point: {
            const auto s = stringOf(node);
            ASSERT_TRUE(s.has_value()) << where << "/" << key.name << " is not a string";
            EXPECT_TRUE(pointOf(*s).has_value()) << where << "/" << key.name << " is not {x, y}: " << *s;
            break;
        }
        case Kind::Integer:
            ASSERT_TRUE(integerOf(node).has_value()) << where << "/" << key.name << " is not an integer";
            // Zero is refused too, so an image count must allow at least one picture and
            // BulletFrameNumber starts at 1.
            EXPECT_GT(*integerOf(node), 0) << where << "/" << key.name;
            break;
        case Kind::Real:
            // Integer and real are separate node types, so a time stored as an integer fails here
            // even when its value is right.
            ASSERT_TRUE(realOf(node).has_value()) << where << "/" << key.name << " is not a real";
            EXPECT_GT(*realOf(node), 0.0) << where << "/" << key.name;
            break;
        case Kind::Bool:
            // Only presence and type are checked, as false is as valid a value as true.
            EXPECT_TRUE(boolOf(node).has_value()) << where << "/" << key.name << " is not a boolean";
            break;
    }
}

class GameData : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = Plist::load(assetDir() / "GameData.plist");
        ASSERT_TRUE(data_.ok());
        ASSERT_EQ(plist_get_node_type(data_.root()), PLIST_DICT);
    }
    Plist data_;
};

// Besides the keys, this ties two values together: frames count from 0, so with an
// Attack_ImageCount of 4 the BulletFrameNumber may be 3 at most. The fallbacks 99 and 0 are chosen
// so that a missing value on either side fails the comparison for ordinary counts.
TEST_F(GameData, EveryCharacterHasEveryKeyWithItsType) {
    plist_t characters = child(data_.root(), "CharacterDatas");
    ASSERT_NE(characters, nullptr);
    for (int c = 0; c <= 14; ++c) {
        const std::string where = "Character_" + std::to_string(c);
        plist_t entry = child(characters, where);
        ASSERT_NE(entry, nullptr) << "no " << where;
        for (const auto& key : kCharacterKeys) expectKey(entry, key, where);
        // the bullet leaves on a frame the attack animation has
        EXPECT_LT(integerOf(child(entry, "BulletFrameNumber")).value_or(99),
                  integerOf(child(entry, "Attack_ImageCount")).value_or(0))
            << where;
    }
    plist_t random = child(characters, "Character_99");
    ASSERT_NE(random, nullptr) << "no Character_99";
    for (const auto& key : kRandomCardKeys) expectKey(random, key, "Character_99");
}

TEST_F(GameData, BlockBreakPiecesLieInsideTheirBlock) {
    plist_t blocks = child(data_.root(), "BlockBreakDatas");
    ASSERT_NE(blocks, nullptr);
    for (int b = 0; b <= 3; ++b) {
        const std::string where = "Block_" + std::to_string(b);
        plist_t pieces = child(blocks, where);
        ASSERT_NE(pieces, nullptr) << "no " << where;
        const auto keys = keysOf(pieces);
        ASSERT_GE(keys.size(), 3u) << where;
        for (size_t i = 0; i < keys.size(); ++i) {
            // Looking pieces up by index proves that the numbering has no gap: with the keys 0, 1
            // and 3 the size is 3, and the lookup of "2" fails.
            plist_t piece = child(pieces, std::to_string(i));
            ASSERT_NE(piece, nullptr) << where << " pieces are not numbered 0.." << keys.size() - 1;
            const auto point = pointOf(stringOf(child(piece, "Point")).value_or(""));
            ASSERT_TRUE(point.has_value()) << where << "/" << i << "/Point";
            // a block is 176 × 112 design units
            EXPECT_GE(point->first, 0);
            EXPECT_LE(point->first, 176);
            EXPECT_GE(point->second, 0);
            EXPECT_LE(point->second, 112);
            // Either number type will do for the angle, so both getters are tried; an absent node
            // satisfies neither and fails.
            plist_t rotation = child(piece, "Rotation");
            EXPECT_TRUE(integerOf(rotation).has_value() || realOf(rotation).has_value())
                << where << "/" << i << "/Rotation";
        }
    }
}

// The text is nested as language, Sentence_n, Line_n. At both numbered levels the key count sets
// how many names are asked for, so a gap, a start at 1 or a stray key makes one of the lookups
// fail.
TEST_F(GameData, IntroStoryInFourLanguages) {
    plist_t intro = child(data_.root(), "Intro_Text");
    ASSERT_NE(intro, nullptr);
    for (const char* lang : {"en", "kr", "jp", "ru"}) {
        plist_t sentences = child(intro, lang);
        ASSERT_NE(sentences, nullptr) << "no language " << lang;
        const size_t n = keysOf(sentences).size();
        EXPECT_GE(n, 3u) << lang;
        EXPECT_LE(n, 4u) << lang;
        for (size_t s = 0; s < n; ++s) {
            plist_t sentence = child(sentences, "Sentence_" + std::to_string(s));
            ASSERT_NE(sentence, nullptr) << lang << " sentences are not numbered from 0";
            const size_t lines = keysOf(sentence).size();
            EXPECT_GE(lines, 1u);
            EXPECT_LE(lines, 5u);
            for (size_t l = 0; l < lines; ++l) {
                const auto text = stringOf(child(sentence, "Line_" + std::to_string(l)));
                ASSERT_TRUE(text.has_value()) << lang << "/" << s << " lines are not numbered from 0";
                EXPECT_FALSE(text->empty());
            }
        }
    }
    // the translations are written in their own scripts
    auto firstLine = [&](const char* lang) {
        return stringOf(child(child(child(intro, lang), "Sentence_0"), "Line_0")).value_or("");
    };
    // find compares bytes, so these words match only while this source is kept in UTF-8, the
    // encoding in which libplist returns strings.
    EXPECT_NE(firstLine("kr").find("병사"), std::string::npos);
    EXPECT_NE(firstLine("jp").find("兵士"), std::string::npos);
    EXPECT_NE(firstLine("ru").find("Солдат"), std::string::npos);
}

}  // namespace
}  // namespace assettest
