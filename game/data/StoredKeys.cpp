#include "game/data/StoredKeys.h"

#include <cerrno>
#include <cstdlib>

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/data/Store.h"

namespace StoredKeys {

std::string characterOpen(int number) {
    return engine::format("Chracter_Open_%d", number);
}

void writeFirstRunValues() {
    engine::Stage& stage = engine::Stage::current();
    engine::Store& store = stage.store();
    if (!store.getBool(kGameFirst)) {
        store.setBool(kTutorial, false);
        store.setBool(kSoundMusic, true);
        store.setBool(kSoundSfx, true);
        store.setBool(kNotificationQuestion, false);
        store.setBool(kSetNotification, false);
        store.setInt(kBestScore, 0);
        store.setInt(kBestCombo, 0);
        store.setInt(kCharacterNumber, 0);
        for (int i = 0; i < kCharacterOpenCount; ++i) store.setBool(characterOpen(i), false);
        store.setBool(characterOpen(0), true);
        store.setBool(characterOpen(99), true);
        store.setInt(kGameCoin, 0);
        store.setBool(kGameFirst, true);
    }
    if (!store.getBool(kGameSecond)) {
        store.setString(kGameTime, engine::format("%ld", static_cast<long>(stage.clock().unixSeconds())));
        store.setInt(kBoxTime, 0);
        store.setBool(kGameSecond, true);
    }
    store.flush();
}

long gameTime() {
    const std::string text = engine::Stage::current().store().getString(kGameTime);
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str() || *end != '\0' || errno == ERANGE) {
        engine::logWarning("stored \"GameTime\" \"" + text + "\" is not a number; reading it as 0");
        return 0;
    }
    return value;
}

}  // namespace StoredKeys
