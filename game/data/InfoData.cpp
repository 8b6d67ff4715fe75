/*
 * Holds run-wide state in static members and hands it from one scene to the next. The first
 * getInstance() loads the language and the stored character; later the coming game's character and
 * the intro data are set, which the gameplay scene reads while it is built. Saving a choice of
 * character in the store and setting the one for the coming game are separate steps.
 */
#include "game/data/InfoData.h"

#include <cstdlib>
#include <vector>

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/data/Store.h"
#include "game/data/GameData.h"
#include "game/data/StoredKeys.h"
#include "game/platform/PlatformBridge.h"

int InfoData::_language = 0;
int InfoData::_characterNumber = 0;
bool InfoData::_isSkip = false;
std::array<int, 6> InfoData::_wallNums{};
float InfoData::_backgroundPX = 0;
float InfoData::_bottomPX = 0;
int InfoData::_bottomNumber = 0;
bool InfoData::_isCharacterView = false;
engine::ValueMap InfoData::_dataPlist;
const std::array<std::string, 2> InfoData::_ANDROID_LEADERBOARDS_KEY{"valcrest_best_score",
                                                                     "valcrest_best_combo"};
const std::array<std::string, 2> InfoData::_IOS_LEADERBOARDS_KEY{"valcrest.bestscore", "valcrest.bestcombo"};

namespace {
// Kept apart from the static instance, which is constructed once per process, so that
// resetInstance() can make the loading run again.
bool g_created = false;
}

InfoData* InfoData::getInstance() {
    static InfoData instance;
    if (!g_created) {
        g_created = true;
        engine::Stage& stage = engine::Stage::current();
        _language = static_cast<int>(stage.language());
        _characterNumber = checkedCharacter(stage.store().getInt(StoredKeys::kCharacterNumber), "at start");
    }
    return &instance;
}

void InfoData::resetInstance() {
    g_created = false;
    _language = 0;
    _characterNumber = 0;
    _isSkip = false;
    _wallNums = {};
    _backgroundPX = 0;
    _bottomPX = 0;
    _bottomNumber = 0;
    _isCharacterView = false;
    _dataPlist.clear();
}

// Numbers 0 to 14 and 99 pass; 15 or -1 is logged and becomes 0.
int InfoData::checkedCharacter(int number, const char* where) {
    if (isPlayableCharacter(number) || number == kRandomCharacter) return number;
    engine::logWarning(engine::format(
        "stored \"Chracter_Number\" %d (%s) is not a character; using character 0", number, where));
    return 0;
}

void InfoData::setDataSet(const engine::ValueMap& data) {
    _dataPlist = data;
}

// The result points into the shared data, so copy what must outlast the next setDataSet() or
// resetInstance().
const engine::ValueMap* InfoData::characterData(int number) {
    const engine::ValueMap& all = GameData::dictionary(_dataPlist, "CharacterDatas");
    const auto it = all.find(engine::format("Character_%d", number));
    if (it == all.end() || it->second.type() != engine::Value::Type::Map) return nullptr;
    return &it->second.asValueMap();
}

// Reads the store again, since the choice may have changed after start, and resolves 99 to a real
// character before the game sees it.
int InfoData::getIntroCharacterNumber() {
    engine::Stage& stage = engine::Stage::current();
    const int stored = checkedCharacter(stage.store().getInt(StoredKeys::kCharacterNumber), "at the draw");
    if (stored != kRandomCharacter) {
        _characterNumber = stored;
        return _characterNumber;
    }
    _characterNumber = drawRandomCharacter();
    return _characterNumber;
}

int InfoData::drawRandomCharacter() {
    engine::Stage& stage = engine::Stage::current();
    std::vector<int> open;
    for (int i = 0; i < kRandomCharacter; ++i) {
        if (stage.store().getBool(StoredKeys::characterOpen(i))) open.push_back(i);
    }
    // Seeding with whole seconds makes two draws within one second agree if the same characters
    // are open.
    srand48(stage.clock().unixSeconds());
    if (open.empty()) {
        // Character 0 is always open on a sound store; a store that says otherwise plays 0.
        engine::logWarning("no character is open for the random choice; using character 0");
        return 0;
    }
    // With 0, 3 and 7 open, a random value of 10 gives index 10 % 3 = 1, so character 3.
    const int drawn = open[static_cast<size_t>(lrand48() % static_cast<long>(open.size()))];
    if (!isPlayableCharacter(drawn)) {
        engine::logWarning(
            engine::format("random choice drew %d, which is not a character; using character 0", drawn));
        return 0;
    }
    return drawn;
}

// Changes the store alone; _characterNumber follows at the next getIntroCharacterNumber().
void InfoData::setCharacterNumber(int n) {
    engine::Store& store = engine::Stage::current().store();
    store.setInt(StoredKeys::kCharacterNumber, n);
    store.flush();
}

// 99 is refused here too, so a random choice must be drawn beforehand.
void InfoData::setGamePlayCharacterNumber(int n) {
    if (isPlayableCharacter(n)) {
        _characterNumber = n;
        return;
    }
    engine::logWarning(engine::format("character %d is not a character; using character 0", n));
    _characterNumber = 0;
}

void InfoData::setIntroData(bool isSkip, const std::array<int, 6>& walls, float backgroundX, float bottomX,
                            int bottomNumber) {
    _isSkip = isSkip;
    _wallNums = walls;
    _backgroundPX = backgroundX;
    _bottomPX = bottomX;
    _bottomNumber = bottomNumber;
}

int InfoData::getWallNum(int i) const {
    return i >= 0 && i < 6 ? _wallNums[static_cast<size_t>(i)] : 0;
}

void InfoData::gameCenter_setScore_Leaderboard(int index, int value) {
    // Index 0 is the best score, 1 the best combo; others submit nothing.
    if (index != 0 && index != 1) return;
    PlatformBridge::GooglePlayServices::submitScore(
        _ANDROID_LEADERBOARDS_KEY[static_cast<size_t>(index)].c_str(), value);
}
