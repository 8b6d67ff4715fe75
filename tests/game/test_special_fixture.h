#pragma once

// A game set up for a special: a known column, a full gauge, a press of the special button,
// and a frame-by-frame record of what the special did and when.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/ProgressBar.h"
#include "engine/ui/Button.h"
#include "game/hud/UILayer.h"
#include "tests/game/test_game_fixture.h"

class SpecialTest : public GameTest {
protected:
    static constexpr double kSettle = 0.3;  // an advance's moves last 0.27 s
    static constexpr double kNewBlockToEnd = 1.29;

    void SetUp() override {
        GameTest::SetUp();
        h.setStore("SetSound_SFX", true);
        h.setStore("GameCoin", 40);  // the HUD shows the balance with this game's coins
    }

    // Plays until the column holds `count` blocks at rest; the next advance is then more
    // than a second away. The blocks get the coins and SP points asked for, bottom first.
    void playWithColumn(int character, size_t count,
                        const std::vector<std::pair<int, int>>& coinsAndSp = {}) {
        play(character);
        ASSERT_TRUE(runUntil([&] { return game().blocks().size() == count; }, 10));
        runFor(kSettle);
        for (size_t i = 0; i < coinsAndSp.size() && i < count; ++i) {
            game().blocks()[i]->setCoinCount(coinsAndSp[i].first);
            game().blocks()[i]->setSpCount(coinsAndSp[i].second);
        }
    }

    // Plays and breaks the first block, so that the column is empty for a while.
    void playWithEmptyColumn(int character) {
        play(character);
        ASSERT_TRUE(breakBottomBlock());
        ASSERT_TRUE(game().blocks().empty());
    }

    void fillGauge() {
        UILayer::setSpecialGageAction(100);
        h.frames(1);
    }

    void tapSpecialButton() {
        const engine::Vec2 at = GameHarness::worldCenter(UILayer::_specialButton);
        h.tap(at.x, at.y);
    }

    // Fills the gauge and presses the lit button; returns the moment of the press (the
    // special's time 0: what it starts runs from the start of the press's frame).
    double pressSpecial() {
        fillGauge();
        EXPECT_TRUE(GameHarness::isShown(UILayer::_specialButton));
        const double t0 = h.time();
        tapSpecialButton();
        EXPECT_EQ(game().characterState(), GamePlayScene::Special);
        return t0;
    }

    // What a special did, in seconds from the press.
    struct Record {
        double hitSpriteAt = -1;       // a sprite first in the list of hit sprites
        double shownAt = -1;           // that sprite first visible
        double newBlockAt = -1;        // the replacement block appeared
        double endAt = -1;             // the character stands again
        std::vector<double> brokenAt;  // per block of the column at the press, bottom first
        size_t mostBrokenInAFrame = 0;
        bool flashEverShown = false;  // character 8's muzzle flash
        bool spikesFollowed = true;   // the bottom block always had the spikes
    };

    Record follow(double t0, double limit = 12) {
        const std::vector<engine::Ref<CustomBlockSprite>> column(game().blocks().begin(),
                                                                 game().blocks().end());
        Record r;
        r.brokenAt.assign(column.size(), -1);
        while (h.time() - t0 < limit && r.endAt < 0) {
            h.frames(1);
            const double t = h.time() - t0;
            const auto& bullets = game().bullets();
            if (r.hitSpriteAt < 0 && !bullets.empty()) r.hitSpriteAt = t;
            if (r.shownAt < 0 && !bullets.empty() && bullets.front()->isVisible()) r.shownAt = t;
            if (game().characterSprite()->getChildByName("SpecialEF")) r.flashEverShown = true;
            size_t brokenNow = 0;
            for (size_t i = 0; i < column.size(); ++i) {
                const bool inColumn = std::find(game().blocks().begin(), game().blocks().end(), column[i]) !=
                                      game().blocks().end();
                if (!inColumn && r.brokenAt[i] < 0) {
                    r.brokenAt[i] = t;
                    ++brokenNow;
                }
            }
            r.mostBrokenInAFrame = std::max(r.mostBrokenInAFrame, brokenNow);
            if (!game().blocks().empty() && !game().blocks().front()->getChildByName("Gasi"))
                r.spikesFollowed = false;
            const bool fresh = std::any_of(
                game().blocks().begin(), game().blocks().end(),
                [&](const auto& b) { return std::find(column.begin(), column.end(), b) == column.end(); });
            if (r.newBlockAt < 0 && fresh) r.newBlockAt = t;
            if (game().characterState() == GamePlayScene::Standing) r.endAt = t;
        }
        return r;
    }

    // Effects played from t0 on, the break sound left out.
    std::vector<GameHarness::Sound> specialSounds(double t0, double until) {
        std::vector<GameHarness::Sound> out;
        for (const auto& s : h.sounds()) {
            if (s.time >= t0 && s.time <= until && s.file != "Sound_Break.wav")
                out.push_back({s.time - t0, s.file});
        }
        return out;
    }
};
