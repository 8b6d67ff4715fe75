// A save during play that fails at any of its system calls: the game says so once and plays on,
// the file stays whole, and the next save after the fault has gone reaches the disk.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "engine/data/Plist.h"
#include "engine/data/Store.h"
#include "game/data/InfoData.h"
#include "game/gameplay/GamePlayScene.h"
#include "tests/engine/FaultyWriteCalls.h"
#include "tests/support/GameHarness.h"

namespace {

int characterOnDisk(const GameHarness& h) {
    return engine::readPlistFile(h.dataDir() / "store.plist")["Chracter_Number"].asInt();
}

TEST(SaveFaultsInPlay, AFailedSaveIsLoggedOnceAndTheGamePlaysOn) {
    GameHarness h;
    h.setPlayedBefore();
    h.startPlaying(0);
    FaultyWriteCalls calls;
    h.store().setWriteCalls(calls);
    calls.record();
    InfoData::getInstance()->setCharacterNumber(1);  // the selection is saved at once
    const int points = int(calls.calls().size());
    ASSERT_EQ(points, 8);
    constexpr int kRename = 4;

    int onDisk = 1;
    int next = 2;
    for (int point = 0; point < points; ++point) {
        for (const int error : {ENOSPC, EIO, EACCES}) {
            SCOPED_TRACE("point " + std::to_string(point) + ": " + std::strerror(error));
            calls.failAt(point, error);
            const size_t before = h.logLines().size();
            const int chosen = next++ % 15;
            InfoData::getInstance()->setCharacterNumber(chosen);
            EXPECT_EQ(h.logLines().size() - before, 1u);
            if (point > kRename) onDisk = chosen;
            EXPECT_EQ(characterOnDisk(h), onDisk);

            calls.pass();
            const double t = h.time();
            h.run(0.1);
            EXPECT_GT(h.time(), t + 0.09);
            ASSERT_NE(h.game(), nullptr);

            onDisk = next++ % 15;
            InfoData::getInstance()->setCharacterNumber(onDisk);
            EXPECT_EQ(characterOnDisk(h), onDisk);
        }
    }
    EXPECT_TRUE(GamePlayScene::_mGameState == GamePlayScene::kPlaying ||
                GamePlayScene::_mGameState == GamePlayScene::kDead);
}

}  // namespace
