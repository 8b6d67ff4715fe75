#pragma once

// A game of the gameplay scene in the harness, with the moves a test needs: fire, reload,
// break the bottom block, wait for the column.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Stage.h"
#include "engine/base/Value.h"
#include "engine/data/Store.h"
#include "game/data/GameData.h"
#include "game/data/InfoData.h"
#include "game/gameplay/GamePlayScene.h"
#include "tests/support/GameHarness.h"

class GameTest : public ::testing::Test {
protected:
    static constexpr double kFrame = GameHarness::kFrame;
    // One frame either way, and a little for float sums of frame times.
    static constexpr double kTolerance = kFrame + 1e-4;

    explicit GameTest(GameHarness::Options options = {}) : h(options) {}

    void SetUp() override { h.setPlayedBefore(); }

    GamePlayScene& game() {
        EXPECT_NE(h.game(), nullptr);
        return *h.game();
    }
    float w() { return game().winSize().width; }

    // Until play has begun (the countdown has ended).
    void play(int character = 0) { h.startPlaying(character); }

    void fire() { h.tap(w() * 0.75f, 600); }
    void reload() { h.tap(w() * 0.25f, 600); }

    void runUntilTime(double t) {
        while (h.time() < t - 1e-9) h.frames(1);
    }
    void runFor(double seconds) { runUntilTime(h.time() + seconds); }
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 10) {
        return h.runUntil(done, maxSeconds);
    }

    bool standing() { return game().characterState() == GamePlayScene::Standing; }

    // Makes the bottom block match the loaded colour, fires, and waits for the break.
    // True when the block broke.
    bool breakBottomBlock() {
        if (!runUntil([&] { return standing() && !game().blocks().empty(); })) return false;
        const size_t before = game().blocks().size();
        const int score = game().score();
        game().blocks().front()->setCapsuleColorNumber(game().nowBulletNumber());
        fire();
        return runUntil([&] { return game().score() > score || game().blocks().size() < before; }, 2);
    }

    // The played character's game-data entry.
    const engine::ValueMap& characterData() {
        const engine::ValueMap* data = InfoData::characterData(game().characterNumber());
        EXPECT_NE(data, nullptr);
        static const engine::ValueMap kEmpty;
        return data ? *data : kEmpty;
    }
    float characterFloat(const char* key) { return GameData::field(characterData(), key).asFloat(); }
    int characterInt(const char* key) { return GameData::field(characterData(), key).asInt(); }

    GameHarness h;
};
