#pragma once

// A headless session of the desktop's own kind that starts a game as soldier 0, for a player
// who has done the tutorial (so the game goes straight to the countdown).

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/data/Store.h"
#include "game/data/StoredKeys.h"
#include "host/session/Session.h"

namespace hosttest {

// Writes that player's saved game into dataDir; `more` adds to it. False when it could not be
// written.
inline bool writeReturningPlayer(const std::filesystem::path& dataDir,
                                 const std::function<void(engine::Store&)>& more = {}) {
    engine::Store store(dataDir / "store.plist");
    for (const char* key : {StoredKeys::kGameFirst, StoredKeys::kGameSecond, StoredKeys::kTutorial})
        store.setBool(key, true);
    store.setBool(StoredKeys::characterOpen(0), true);
    if (more) more(store);
    return store.flush();
}

// The session, launched; null when the launch failed.
inline std::unique_ptr<host::Session> launchGame(const std::filesystem::path& dataDir) {
    host::Session::Setup setup;
    setup.assetDir = VALCREST_TEST_ASSETS;
    setup.dataDir = dataDir;
    setup.clockStart = 1'800'000'000;
    setup.start = host::StartScene::GamePlay;
    setup.character = 0;
    auto session = std::make_unique<host::Session>(setup);
    if (!session->launch()) return nullptr;
    return session;
}

}  // namespace hosttest
