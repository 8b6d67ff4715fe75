/*
 * Gathers character settings, block-break data and the intro text into one property list and adds
 * it to the asset set as GameData.plist. The helpers build nested dictionaries from plain data,
 * and makeGameData moves these into the root, which is turned into XML once at the end. Numbered
 * keys take the place of arrays, so an element's index is part of its name.
 */
#include "GameData.h"

#include <cmath>
#include <string>
#include <vector>

#include "characters/Roster.h"
#include "core/Plist.h"

namespace assetgen {
namespace {

std::string point(double x, double y) {
    return "{" + std::to_string(static_cast<long>(std::lround(x))) + ", " +
           std::to_string(static_cast<long>(std::lround(y))) + "}";
}

using Story = std::vector<std::vector<std::string>>;

// A short briefing before every game, in the four languages of the game.
const Story kEnglish = {
    {"Soldier!", "The shaft is collapsing."},
    {"Every block", "hides a capsule."},
    {"Load its colour,", "shoot it in time."},
    {"Good luck."},
};

const Story kKorean = {
    {"병사, 잘 들어라.", "발크레스트 갱도가", "무너지고 있다."},
    {"어둠 속에서", "블록이 떨어진다.", "블록마다 색 캡슐이", "박혀 있다."},
    {"캡슐과 같은 색의", "탄환을 장전하고", "닿기 전에 부숴라."},
    {"전선을 지켜라.", "행운을 빈다, 병사."},
};

const Story kJapanese = {
    {"兵士よ、よく聞け。", "ヴァルクレストの坑道が", "崩れ始めた。"},
    {"闇の中からブロックが落ちてくる。", "どのブロックにも", "色のついたカプセルがある。"},
    {"カプセルと同じ色の弾を込め、", "届く前に撃ち砕け。"},
    {"持ち場を守り抜け。", "健闘を祈る。"},
};

const Story kRussian = {
    {"Солдат!", "Шахта рушится."},
    {"В каждом блоке", "цветная капсула."},
    {"Подбирай цвет", "и стреляй вовремя."},
    {"Удачи, боец."},
};

// Both levels count from zero: the second line of the first sentence ends up under Sentence_0,
// Line_1. Sentences may differ in their number of lines.
PlistDict story(const Story& s) {
    PlistDict lang;
    for (size_t i = 0; i < s.size(); ++i) {
        PlistDict sentence;
        for (size_t j = 0; j < s[i].size(); ++j) sentence.str("Line_" + std::to_string(j), s[i][j]);
        lang.dict("Sentence_" + std::to_string(i), std::move(sentence));
    }
    return lang;
}

PlistDict character(const CharacterSpec& c) {
    // The three points come from characterPoints; the other values are taken from the spec as they
    // are.
    const CharacterPoints p = characterPoints(c);
    PlistDict d;
    d.str("BulletFileName", c.bulletFileName)
        .str("BulletPoint", point(p.bullet.x, p.bullet.y))
        .integer("BulletFrameNumber", c.bulletFrame)
        .real("Attack_AnimationTime", c.attackTime)
        .integer("Attack_ImageCount", c.attackCount)
        .real("Normal_AnimationTime", c.normalTime)
        .integer("Normal_ImageCount", c.normalCount)
        .real("Run_AnimationTime", c.runTime)
        .integer("Run_ImageCount", c.runCount)
        .str("SternAnimation_Point", point(p.stunStars.x, p.stunStars.y))
        .str("Normal_Effect_Point", point(p.normalEffect.x, p.normalEffect.y))
        .boolean("isDouble_Attack", c.doubleAttack)
        .boolean("isAttackNormal_Effect", c.attackEffect)
        .real("CharacterPoseTime", c.poseTime)
        .integer("CharacterPoseCount", c.poseCount)
        .str("CountryIconNumber", c.countryIcon)
        .str("StarIconNumber", c.starIcon);
    return d;
}

}  // namespace

void makeGameData(AssetSet& out, const BlockBreakData& breakData) {
    PlistDict characters;
    // The key uses the character's own number, not its place in the roster, so numbers must be
    // unique and 99 must stay free for the card added below.
    for (const auto& c : roster()) characters.dict("Character_" + std::to_string(c.number), character(c));
    // the random-choice card of the selection screen
    PlistDict random;
    // This entry has just three keys, so a reader cannot expect points or attack data under 99.
    random.real("Normal_AnimationTime", 0.2).integer("Normal_ImageCount", 4).str("CountryIconNumber", "99");
    characters.dict("Character_99", std::move(random));

    PlistDict blocks;
    for (size_t b = 0; b < breakData.size(); ++b) {
        PlistDict pieces;
        for (size_t i = 0; i < breakData[b].size(); ++i) {
            PlistDict piece;
            piece.str("Point", point(breakData[b][i].x, breakData[b][i].y))
                .integer("Rotation", breakData[b][i].rotation);
            pieces.dict(std::to_string(i), std::move(piece));
        }
        blocks.dict("Block_" + std::to_string(b), std::move(pieces));
    }

    PlistDict intro;
    // Korean and Japanese are filed under kr and jp, not under the language codes ko and ja.
    intro.dict("en", story(kEnglish))
        .dict("kr", story(kKorean))
        .dict("jp", story(kJapanese))
        .dict("ru", story(kRussian));

    PlistDict root;
    root.dict("CharacterDatas", std::move(characters))
        .dict("BlockBreakDatas", std::move(blocks))
        .dict("Intro_Text", std::move(intro));
    out.addText("GameData.plist", root.toXml());
}

}  // namespace assetgen
