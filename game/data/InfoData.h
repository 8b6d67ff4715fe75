#pragma once

#include <array>
#include <string>

#include "engine/base/Value.h"

// What lives for the whole run of the program and belongs to no single scene: the device
// language, the character of the coming game, the stage the intro hands over, the parsed
// "GameData.plist" and the leaderboard submission. Created on first use, never destroyed.
class InfoData {
public:
    static InfoData* getInstance();
    // Forgets everything, as a fresh start of the program would (tests and hosts that run
    // several games in one process); the next getInstance() is a first call again.
    static void resetInstance();

    int getLanguageType() const { return _language; }

    void setDataSet(const engine::ValueMap& data);
    engine::ValueMap getDataSet() const { return _dataPlist; }
    // The same without a copy, for readers that only look.
    static const engine::ValueMap& dataSet() { return _dataPlist; }
    // "CharacterDatas" / "Character_%d", or null when the game data has no such entry.
    static const engine::ValueMap* characterData(int number);

    int getIntroCharacterNumber();
    int getGamePlayCharacterNumber() const { return _characterNumber; }
    void setCharacterNumber(int n);
    // Only for a game started directly (desktop --start gameplay --character N, tests).
    void setGamePlayCharacterNumber(int n);
    // A uniform draw among the unlocked characters, the generator seeded with the clock.
    int drawRandomCharacter();

    void setIntroData(bool isSkip, const std::array<int, 6>& walls, float backgroundX, float bottomX,
                      int bottomNumber);
    bool getIsIntroSkip() const { return _isSkip; }
    int getWallNum(int i) const;
    float getBackgroundAndBottom(bool background) const { return background ? _backgroundPX : _bottomPX; }
    int getBottomNum() const { return _bottomNumber; }

    void setTitleSceneCharacterViewOn(bool on) { _isCharacterView = on; }
    bool getTitleSceneCharacterViewOn() const { return _isCharacterView; }

    void gameCenter_setScore_Leaderboard(int index, int value);

    // A character that can be played (0-14); 99 is the random choice, not a character.
    static bool isPlayableCharacter(int number) { return number >= 0 && number <= 14; }
    static constexpr int kRandomCharacter = 99;

    static int _language;
    static int _characterNumber;
    static bool _isSkip;
    static std::array<int, 6> _wallNums;
    static float _backgroundPX;
    static float _bottomPX;
    static int _bottomNumber;
    static bool _isCharacterView;
    static engine::ValueMap _dataPlist;
    static const std::array<std::string, 2> _ANDROID_LEADERBOARDS_KEY;
    static const std::array<std::string, 2> _IOS_LEADERBOARDS_KEY;

private:
    InfoData() = default;
    // A stored "Chracter_Number" the game cannot play falls back to character 0 (logged).
    static int checkedCharacter(int number, const char* where);
};
