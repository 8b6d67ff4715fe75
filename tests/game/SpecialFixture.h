#pragma once

// A game set up for a special: a known column, a full gauge, a press of the special button,
// and a frame-by-frame record of what the special did and when: what it broke (follow) or
// what it fired and showed (runSpecial).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/data/Plist.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/hud/UILayer.h"
#include "tests/game/GameFixture.h"

struct TimedSound {
    std::string file;
    double time;  // seconds after the press
};

inline std::ostream& operator<<(std::ostream& out, const TimedSound& s) {
    return out << s.file << " @" << s.time;
}

// Calls back in the per-frame update phase of every frame.
class FrameProbe : public engine::Node {
public:
    std::function<void()> onFrame;
    void update(float) override {
        if (onFrame) onFrame();
    }
};

class SpecialTest : public GameTest {
protected:
    static constexpr double kSettle = 0.3;  // an advance's moves last 0.27 s
    static constexpr double kNewBlockToEnd = 1.29;

    void SetUp() override {
        GameTest::SetUp();
        h.setStore("SetSound_SFX", true);
        h.setStore("GameCoin", 40);  // the HUD shows the balance with this game's coins
    }

    // Two ways to a column: as the game grows it, or grown one advance at a time after a
    // scored break (playWithScoredColumn).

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

    // What a special broke and when, in seconds from the press.
    struct BreakRecord {
        double hitSpriteAt = -1;       // a sprite first in the list of hit sprites
        double shownAt = -1;           // that sprite first visible
        double newBlockAt = -1;        // the replacement block appeared
        double endAt = -1;             // the character stands again
        std::vector<double> brokenAt;  // per block of the column at the press, bottom first
        size_t mostBrokenInAFrame = 0;
        bool flashEverShown = false;  // character 8's muzzle flash
        bool spikesFollowed = true;   // the bottom block always had the spikes
    };

    BreakRecord follow(double t0, double limit = 12) {
        const std::vector<engine::Ref<CustomBlockSprite>> column(game().blocks().begin(),
                                                                 game().blocks().end());
        BreakRecord r;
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

    struct Shot {
        std::string name;
        int tag;
        double firedAt;      // first frame it was in the line of hit sprites, after the press
        double leftAt = -1;  // first frame it was out of the line again; -1: never
    };

    // What a special fired and showed (see runSpecial).
    struct ShotRecord {
        double pressedAt = 0;     // simulated time of the press
        double endedAt = -1;      // seconds after the press; -1: never ended
        std::vector<Shot> shots;  // every sprite that went through the line of hit sprites
        int highestShotTag = -1;  // the largest tag a hit sprite carried
        float hudDrift = 0;       // furthest any watched HUD node moved from where it was
        float fieldSwing = 0;     // furthest the play field moved sideways
        engine::Vec2 fieldAtEnd{-1, -1};
    };

    // The coins and SP points the setup puts on block i (bottom first).
    static int coinsOn(size_t i) { return static_cast<int>((i + 1) % 3); }
    static int spOn(size_t i) { return static_cast<int>((i + 1) % 2); }

    // Plays as `character` until the column holds `n` settled blocks with one break already
    // scored (score 1, combo 1), the column's own advance stopped, the blocks carrying
    // coinsOn(i) coins and spOn(i) SP points.
    void playWithScoredColumn(int character, size_t n) {
        play(character);
        growColumnTo(std::min<size_t>(n + 1, 5));
        ASSERT_TRUE(breakBottomBlock());
        growColumnTo(n);
        ASSERT_EQ(game().blocks().size(), n);
        ASSERT_TRUE(runUntil([&] { return standing(); }, 3));
        for (size_t i = 0; i < n; ++i) {
            game().blocks()[i]->setCoinCount(coinsOn(i));
            game().blocks()[i]->setSpCount(spOn(i));
        }
    }

    // One advance at a time, each left to settle; the timer that an advance arms is stopped.
    void growColumnTo(size_t n) {
        game().stopAllActionsByTag(GamePlayScene::kBlockAdvanceTag);
        while (game().blocks().size() < n) {
            game().blocksChangeAction_CallFunc_0();
            game().stopAllActionsByTag(GamePlayScene::kBlockAdvanceTag);
            runFor(0.3);
        }
    }

    // Fills the gauge, waits for the button to settle and presses it. The press is delivered
    // at the start of the next frame, so its moment is the time before that frame.
    double pressSpecialOnceLit() {
        UILayer::setSpecialGageAction(100);
        EXPECT_TRUE(runUntil([] { return GameHarness::isShown(UILayer::_specialButton); }, 1));
        runFor(0.3);
        const double pressedAt = h.time();
        const engine::Vec2 at = GameHarness::worldCenter(UILayer::_specialButton);
        h.tap(at.x, at.y);
        EXPECT_EQ(game().characterState(), GamePlayScene::Special) << "the special did not start";
        return pressedAt;
    }

    // The HUD and a few of its fixed parts; their origins on screen must never move.
    std::vector<engine::Node*> watchedHud() {
        return {game().uiLayer(), UILayer::_playLy, UILayer::_pauseBt, UILayer::_specialBar};
    }
    static engine::Vec2 screenOrigin(const engine::Node* node) { return node->convertToWorldSpace({0, 0}); }

    // Presses the special and runs frame by frame until the character stands again.
    ShotRecord runSpecial(double maxSeconds = 20) {
        ShotRecord r;
        std::vector<engine::Vec2> hudAtPress;
        for (engine::Node* node : watchedHud()) hudAtPress.push_back(screenOrigin(node));
        std::map<const engine::Node*, size_t> seen;
        std::vector<engine::Ref<engine::Sprite>> keep;  // so that no address is reused
        // Between the actions and the special's schedule of each frame, so that a shot that
        // meets its block in the frame it is fired is seen too.
        auto probe = engine::make<FrameProbe>();
        probe->onFrame = [&] {
            for (const auto& shot : game().bullets()) {
                r.highestShotTag = std::max(r.highestShotTag, shot->getTag());
                if (seen.count(shot.get())) continue;
                seen[shot.get()] = r.shots.size();
                keep.push_back(shot);
                r.shots.push_back({shot->getName(), shot->getTag(), h.time() - r.pressedAt});
            }
        };
        h.root()->addChild(probe);
        probe->scheduleUpdate();

        r.pressedAt = pressSpecialOnceLit();
        while (h.time() - r.pressedAt < maxSeconds) {
            const auto& line = game().bullets();
            for (auto& [node, index] : seen) {
                Shot& shot = r.shots[index];
                if (shot.leftAt < 0 &&
                    std::none_of(line.begin(), line.end(), [&](const auto& b) { return b.get() == node; }))
                    shot.leftAt = h.time() - r.pressedAt;
            }
            const auto hud = watchedHud();
            for (size_t i = 0; i < hud.size(); ++i) {
                const engine::Vec2 d = screenOrigin(hud[i]) - hudAtPress[i];
                r.hudDrift = std::max(r.hudDrift, std::hypot(d.x, d.y));
            }
            r.fieldSwing = std::max(r.fieldSwing, std::abs(game().gameLayer()->getPositionX()));
            if (standing()) {
                r.endedAt = h.time() - r.pressedAt;
                break;
            }
            h.frames(1);
        }
        r.fieldAtEnd = game().gameLayer()->getPosition();
        probe->removeFromParent();
        return r;
    }

    // The sounds played since the press, with their times after it.
    std::vector<TimedSound> soundsSince(double pressedAt) const {
        std::vector<TimedSound> out;
        for (const auto& s : h.sounds()) {
            if (s.time > pressedAt + 1e-9) out.push_back({s.file, s.time - pressedAt});
        }
        return out;
    }

    std::vector<double> timesOf(const std::vector<TimedSound>& sounds, const std::string& file) const {
        std::vector<double> out;
        for (const auto& s : sounds) {
            if (s.file == file) out.push_back(s.time);
        }
        return out;
    }

    // The muzzle point of a special: the character's "BulletPoint" from the left edge of the
    // special picture it shows.
    engine::Vec2 muzzlePoint(const std::string& picture) {
        const engine::Vec2 bulletPoint =
            engine::pointFromString(GameData::field(characterData(), "BulletPoint").asString());
        return {bulletPoint.x + w() / 2 - pictureSize(picture).width / 2, bulletPoint.y + 320};
    }

    static engine::Size pictureSize(const std::string& picture) {
        return engine::Sprite::create(picture)->getContentSize();
    }

    // Seconds a shot rising from `startY` to y 1336 in `flight` seconds, whose top is
    // `reach` above its position, takes to touch the hit rectangle of a block at `blockY`.
    static double timeToReach(float startY, float reach, float flight, float blockY) {
        const double gap = std::max(0.0, static_cast<double>(blockY + 12 - reach - startY));
        return gap / (1336.0 - startY) * flight;
    }

    void expectSameTimeline(const std::vector<TimedSound>& actual, std::vector<TimedSound> expected) {
        std::stable_sort(expected.begin(), expected.end(),
                         [](const TimedSound& a, const TimedSound& b) { return a.time < b.time; });
        ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual) << "\nexpected\n"
                                                  << ::testing::PrintToString(expected);
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].file, expected[i].file) << "sound " << i;
            EXPECT_NEAR(actual[i].time, expected[i].time, kTolerance) << actual[i].file << ", sound " << i;
        }
    }
};
