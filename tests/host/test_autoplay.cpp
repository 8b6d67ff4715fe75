// The bot's choices on a small model of the game, the real bot through the real program,
// and the controls the bot and the desktop keys share, in a real game.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <regex>
#include <sstream>

#include "engine/Stage.h"
#include "engine/data/Store.h"
#include "engine/scene/ProgressBar.h"
#include "engine/ui/Button.h"
#include "game/data/StoredKeys.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/hud/UILayer.h"
#include "host/autoplay/PlayPolicy.h"
#include "host/headless/HeadlessRunner.h"
#include "host/session/GameControls.h"
#include "host/session/Session.h"
#include "tests/host/GameSession.h"
#include "tests/host/HostTestSupport.h"

using host::PlayMove;
using host::PlayView;

namespace {

// The rules the bot plays by, and nothing else: reload steps through a colour cycle, a fire
// touch makes a bullet after an attack delay, and the bullet breaks the bottom block a few
// frames later, when the next block comes down.
struct ModelGame {
    // Both delays are counted in calls of frame(). A shot lands on the 20th call after it is
    // fired, not the 21st: the sixth call makes the bullet and, in the same call, takes the first
    // of its 15 flight frames.
    static constexpr int kAttackFrames = 6;
    static constexpr int kFlightFrames = 15;

    // The colours in the order reload brings them up. The order differs from the colour numbers,
    // so a policy that counted reloads from the numbers alone would be caught.
    std::array<int, 4> cycle{2, 0, 3, 1};
    int position = 0;         // of the loaded colour in the cycle
    std::vector<int> column;  // capsule colours, bottom first
    // Goes up with each broken block, so two blocks of one colour in a row still look like
    // different blocks to the policy.
    uintptr_t bottomId = 1;
    int attackLeft = 0;  // frames until the bullet is made
    int flightLeft = 0;  // frames until it lands
    bool specialLit = false;
    bool inSpecial = false;
    int reloads = 0, shots = 0, specials = 0;

    // What the policy gets to see in this frame. With an empty column the bottom colour stays at
    // PlayView's own default, and a bullet counts as in flight only once the attack delay is over.
    PlayView view() const {
        PlayView v;
        v.playing = true;
        v.standing = attackLeft == 0 && !inSpecial;
        v.inSpecial = inSpecial;
        if (!column.empty()) v.bottomColour = column.front();
        v.bottomBlock = bottomId;
        v.loadedColour = cycle[size_t(position)];
        v.bulletsInFlight = flightLeft > 0 ? 1 : 0;
        v.specialLit = specialLit;
        return v;
    }

    // Carries out one move and checks it against the rules. A Fire reads the front of the column,
    // so the column must hold a block when that move comes.
    void apply(PlayMove move) {
        switch (move) {
            case PlayMove::Reload:
                // A reload during a special is counted but leaves the magazine where it is.
                if (!inSpecial) position = (position + 1) % 4;
                ++reloads;
                break;
            case PlayMove::Fire:
                EXPECT_EQ(attackLeft, 0) << "fired while the character was not standing";
                EXPECT_EQ(cycle[size_t(position)], column.front()) << "fired the wrong colour";
                attackLeft = kAttackFrames;
                ++shots;
                break;
            case PlayMove::Special:
                ++specials;
                // The press uses up the light. The model does not enter the special by itself; the
                // test sets inSpecial.
                specialLit = false;
                break;
            case PlayMove::Wait:
                break;
        }
    }

    // One step of time, called after the frame's move. The attack is counted before the flight,
    // which is what lets a new bullet fly in the frame that makes it.
    void frame() {
        if (attackLeft > 0 && --attackLeft == 0) flightLeft = kFlightFrames;
        if (flightLeft > 0 && --flightLeft == 0) {
            column.erase(column.begin());
            ++bottomId;
        }
    }
};

// The position of a colour in the cycle. A colour that is not there gives 4, one past the last
// position, so callers pass colours 0 to 3.
int indexIn(const std::array<int, 4>& cycle, int colour) {
    return int(std::find(cycle.begin(), cycle.end(), colour) - cycle.begin());
}

// Goes through the 16 pairs of loaded and bottom colour, each with a new model and policy, and
// stops at the first shot. The cap of 600 frames turns a policy that does not fire into a failed
// count instead of a hang.
TEST(PlayPolicyTest, ReloadsUntilTheLoadedColourMatchesThenFires) {
    for (int loaded = 0; loaded < 4; ++loaded) {
        for (int bottom = 0; bottom < 4; ++bottom) {
            ModelGame game;
            game.position = indexIn(game.cycle, loaded);
            game.column = {bottom, 0};
            host::PlayPolicy policy;
            for (int frame = 0; frame < 600 && game.shots == 0; ++frame) {
                game.apply(policy.next(game.view()));
                game.frame();
            }
            SCOPED_TRACE("loaded " + std::to_string(loaded) + ", bottom " + std::to_string(bottom));
            EXPECT_EQ(game.shots, 1);
            // The way forward round the cycle, since reload has no way back. With colour 3 loaded
            // (position 2) and colour 2 at the bottom (position 0) it is (0 - 2 + 4) % 4 = 2
            // reloads.
            EXPECT_EQ(game.reloads, (indexIn(game.cycle, bottom) - indexIn(game.cycle, loaded) + 4) % 4);
            EXPECT_EQ(game.cycle[size_t(game.position)], bottom);
        }
    }
}

TEST(PlayPolicyTest, LetsEachShotLandAndLooksAtTheNextBlockBeforeMoving) {
    const host::PlayPolicy::Pace pace{12, 5};
    host::PlayPolicy policy(pace);
    ModelGame game;
    // Colours 2, 3, 3, 1. The loop ends when one block is left, so the last is there to keep the
    // column from running empty and is not shot.
    game.column = {game.cycle[0], game.cycle[2], game.cycle[2], game.cycle[1]};
    int landedAt = -1;
    uintptr_t lastBottom = game.bottomId;
    std::vector<int> moveFrames;
    for (int frame = 0; frame < 2000 && game.column.size() > 1; ++frame) {
        const PlayMove move = policy.next(game.view());
        if (move != PlayMove::Wait) {
            moveFrames.push_back(frame);
            EXPECT_EQ(game.attackLeft + game.flightLeft, 0)
                << "a move at frame " << frame << " while the last shot was on its way";
            if (landedAt >= 0) {
                EXPECT_GE(frame - landedAt, pace.reactionFrames) << "no time to look";
            }
        }
        game.apply(move);
        game.frame();
        if (game.bottomId != lastBottom) {
            lastBottom = game.bottomId;
            // The block broke after this frame's view was taken, so the next frame is the first in
            // which the policy can see the new bottom block. The reaction time is counted from
            // there.
            landedAt = frame + 1;
        }
    }
    EXPECT_EQ(game.shots, 3) << "one shot per block, never a miss";
    // Loaded at cycle position 0: no reload for the first block, two for the second, none
    // for the third of the same colour.
    EXPECT_EQ(game.reloads, 2);
    // Reloads and shots are both in moveFrames, so the gap holds between any two neighbouring
    // moves, whatever their kind.
    for (size_t i = 1; i < moveFrames.size(); ++i)
        EXPECT_GE(moveFrames[i] - moveFrames[i - 1], pace.tapGapFrames) << "taps too close together";
}

TEST(PlayPolicyTest, PressesTheSpecialWhenItLightsAndLeavesTheMagazineAloneDuringIt) {
    host::PlayPolicy policy(host::PlayPolicy::Pace{0, 2});
    ModelGame game;
    // Colour 1 is at the bottom while colour 2 is loaded, so the policy has a reason to reload.
    // The special has to come first, and later the special has to hold that reload back.
    game.column = {game.cycle[3]};
    game.specialLit = true;
    game.apply(policy.next(game.view()));
    EXPECT_EQ(game.specials, 1);

    game.inSpecial = true;
    for (int frame = 0; frame < 120; ++frame) {
        const PlayMove move = policy.next(game.view());
        EXPECT_NE(move, PlayMove::Reload) << "reload touches do nothing in a special";
        EXPECT_NE(move, PlayMove::Fire);
        game.apply(move);
        game.frame();
    }

    // Not while a shot is on its way: the special would throw it away.
    game.inSpecial = false;
    // Loads the bottom block's colour, so that the first move of a new policy is the shot. The new
    // policy also carries over no waiting time from the moves above.
    game.position = indexIn(game.cycle, game.column.front());
    host::PlayPolicy fresh(host::PlayPolicy::Pace{0, 2});
    game.apply(fresh.next(game.view()));
    ASSERT_EQ(game.shots, 1);
    game.specialLit = true;
    // The shot is in the air, so this ends on the 20th call of frame(). The policy is asked after
    // each of the 19 calls before that, with the special lit the whole time.
    while (true) {
        game.frame();
        if (game.attackLeft + game.flightLeft == 0) break;
        EXPECT_NE(fresh.next(game.view()), PlayMove::Special);
    }
    EXPECT_EQ(fresh.next(game.view()), PlayMove::Special) << "the shot has landed";
}

// ---- the real bot through the program

struct GameLine {
    int number = 0, character = 0, score = 0, combo = 0, coins = 0;
    double seconds = 0;
};

// Reads the program's output back into numbers. Each line has to match as a whole, so stray output
// fails the test; such a line is then skipped and the rest are still read.
std::vector<GameLine> gameLines(const std::string& out) {
    static const std::regex line(
        R"(game=(\d+) character=(\d+) score=(\d+) best_combo=(\d+) coins=(\d+) seconds=([0-9.]+))");
    std::vector<GameLine> lines;
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(text, m, line)) << "unexpected output line: " << text;
        if (m.empty()) continue;
        lines.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]),
                         std::stod(m[6])});
    }
    return lines;
}

TEST(AutoplayProgramTest, PlaysTheGamesAskedForAndPrintsALineForEach) {
    hosttest::TempDir dir;
    const auto run = hosttest::runValcrest(
        {"--headless", "--assets", VALCREST_TEST_ASSETS, "--data", (dir / "data").string(), "--clock",
         "1800000000", "--start", "gameplay", "--autoplay", "--games", "2", "--character", "3"},
        dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = gameLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    for (int i = 0; i < 2; ++i) {
        const GameLine& game = lines[size_t(i)];
        EXPECT_EQ(game.number, i + 1);
        EXPECT_EQ(game.character, 3);
        EXPECT_GE(game.score, 100) << "a good player scores in the hundreds";
        EXPECT_GT(game.combo, 8);
        EXPECT_GT(game.seconds, 30);
    }
    // The first game banked its coins; the store keeps the best score of the two.
    const engine::Store store(dir / "data" / "store.plist");
    // The data folder began empty, so the best score can come only from these two games: scores of
    // 340 and 280 would leave 340.
    EXPECT_EQ(store.getInt(StoredKeys::kBestScore), std::max(lines[0].score, lines[1].score));
}

TEST(AutoplayProgramTest, RefusesAScriptBesideIt) {
    hosttest::TempDir dir;
    // The script exists and holds a plain command, so a missing file cannot be the cause of the
    // refusal.
    hosttest::writeText(dir / "s.txt", "wait 1\n");
    const auto run = hosttest::runValcrest(
        {"--headless", "--autoplay", "--script", (dir / "s.txt").string(), "--data", (dir / "d").string()},
        dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--script"), std::string::npos) << run.err;
}

// ---- the shared controls, the gauge hook and the play shortcuts in a real game

struct ControlsTest : ::testing::Test {
    // Members are destroyed from the last to the first: the runner before the session it works on,
    // and the folder after both.
    hosttest::TempDir dir;
    std::unique_ptr<host::Session> session;
    std::unique_ptr<host::HeadlessRunner> runner;

    // Brings the game to the point where play has begun. A failed ASSERT here keeps the test body
    // from running, so the tests can use the session and the game scene without checking them.
    void SetUp() override {
        ASSERT_TRUE(hosttest::writeReturningPlayer(dir.path(), [](engine::Store& store) {
            store.setInt(StoredKeys::kGameCoin, 100);  // enough for a continue
        }));
        session = hosttest::launchGame(dir.path());
        ASSERT_NE(session, nullptr);
        runner = std::make_unique<host::HeadlessRunner>(*session, std::nullopt);
        ASSERT_TRUE(runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kPlaying; }, 10));
    }

    engine::Stage& stage() { return session->stage(); }
    // Valid only while a game scene exists, which SetUp has waited for.
    GamePlayScene& game() { return *GamePlayScene::_gp_Self; }

    // Runs the game until done() holds, at 60 frames to the second of game time: 10 seconds are at
    // most 600 frames. The condition is looked at before each frame and once more after the last,
    // so one that already holds costs no frame.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            if (done()) return true;
            runner->runFor(1);
        }
        return done();
    }
    // Both ends of the touch fall in the same frame; the frame run afterwards lets the game act on
    // them before the test looks.
    void tap(engine::Vec2 at) {
        stage().touchBegan(at);
        stage().touchEnded(at);
        runner->runFor(1);
    }
    bool gauge(double percent) { return (*session->hooks().find("gauge"))(percent); }
    float gaugePercent() { return UILayer::_specialGage->getPercentage(); }
};

TEST_F(ControlsTest, GaugeHookFillsTheGaugeAndLightsTheButtonOnlyWhenFull) {
    ASSERT_TRUE(gauge(50));
    runner->runFor(30);
    EXPECT_FLOAT_EQ(gaugePercent(), 50);
    EXPECT_FALSE(host::controls::specialButton());

    ASSERT_TRUE(gauge(100));
    runner->runFor(30);
    EXPECT_FLOAT_EQ(gaugePercent(), 100);
    const auto lit = host::controls::specialButton();
    ASSERT_TRUE(lit);
    EXPECT_NEAR(lit->x, game().winSize().width / 2, 1) << "the special button sits at the bottom centre";
    EXPECT_EQ(UILayer::_specialButton->getOpacity(), 255) << "lit as the game lights it";

    ASSERT_TRUE(gauge(30));
    runner->runFor(1);
    EXPECT_FLOAT_EQ(gaugePercent(), 30);
    EXPECT_FALSE(UILayer::_specialButton->isVisible()) << "below full the button is dark again";

    // A value over 100 is taken and cut to 100, while one that is not a number is refused.
    ASSERT_TRUE(gauge(250));
    EXPECT_FLOAT_EQ(gaugePercent(), 100);
    EXPECT_FALSE(gauge(std::nan("")));
}

TEST_F(ControlsTest, ShortcutsAreThePlayersTapsOnlyWhenTheirControlIsThere) {
    using engine::KeyCode;
    const float halfWidth = game().winSize().width / 2;
    for (KeyCode key : {KeyCode::Left, KeyCode::A}) {
        const auto at = host::controls::shortcutTap(stage(), key);
        ASSERT_TRUE(at);
        EXPECT_LT(at->x, halfWidth);
    }
    // The colour loaded before the tap, since the test asks for a change and not for a certain
    // colour.
    const int before = game().nowBulletNumber();
    tap(*host::controls::shortcutTap(stage(), KeyCode::A));
    EXPECT_NE(game().nowBulletNumber(), before) << "a reload tap loads the next colour";

    const auto fire = host::controls::shortcutTap(stage(), KeyCode::D);
    ASSERT_TRUE(fire);
    EXPECT_GE(fire->x, halfWidth);
    EXPECT_EQ(host::controls::shortcutTap(stage(), KeyCode::Right), fire);
    tap(*fire);
    EXPECT_EQ(game().characterState(), GamePlayScene::Attacking);

    EXPECT_FALSE(host::controls::shortcutTap(stage(), KeyCode::Space)) << "the special is dark";
    EXPECT_FALSE(host::controls::shortcutTap(stage(), KeyCode::Up));

    const auto pause = host::controls::shortcutTap(stage(), KeyCode::P);
    ASSERT_TRUE(pause);
    tap(*pause);
    EXPECT_EQ(GamePlayScene::_mGameState, GamePlayScene::kPaused);
    for (KeyCode key : {KeyCode::Left, KeyCode::Right})
        EXPECT_FALSE(host::controls::shortcutTap(stage(), key)) << "no play under the pause menu";

    // The resume button takes some time to appear. Waiting for it also gives the comparisons below
    // a real place, as two empty results would count as equal.
    ASSERT_TRUE(runUntil([] { return host::controls::resumeButton().has_value(); }, 3));
    for (KeyCode key : {KeyCode::P, KeyCode::Space, KeyCode::Enter})
        EXPECT_EQ(host::controls::shortcutTap(stage(), key), host::controls::resumeButton()) << "resume";
    tap(*host::controls::shortcutTap(stage(), KeyCode::P));
    // The pause came during the attack of the fire tap, so that attack has to end before the
    // special can be tried from a standing start.
    ASSERT_TRUE(runUntil([this] { return game().characterState() == GamePlayScene::Standing; }, 3));
    ASSERT_TRUE(gauge(100));
    ASSERT_TRUE(
        runUntil([this] { return host::controls::shortcutTap(stage(), KeyCode::Space).has_value(); }, 1));
    tap(*host::controls::shortcutTap(stage(), KeyCode::Space));
    EXPECT_EQ(game().characterState(), GamePlayScene::Special);
}

// Left alone the column reaches the soldier; from there Enter walks through the continue offer,
// the count-out and the game-over view to the next game, each time on the button in front.
TEST_F(ControlsTest, EnterPressesContinueThenAgainAfterADeath) {
    using engine::KeyCode;
    EXPECT_FALSE(host::controls::shortcutTap(stage(), KeyCode::Enter)) << "nothing to confirm during play";
    // Nobody plays here, so the wait is long: up to 300 seconds of game time, or 18000 frames.
    ASSERT_TRUE(runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kDead; }, 300));
    ASSERT_TRUE(runUntil([] { return host::controls::continueButton().has_value(); }, 5)) << "the offer";
    EXPECT_EQ(host::controls::shortcutTap(stage(), KeyCode::Enter), host::controls::continueButton());
    EXPECT_EQ(host::controls::shortcutTap(stage(), KeyCode::Space), host::controls::continueButton());

    // Declined by waiting: the count-out runs out into the game-over view.
    ASSERT_TRUE(runUntil([] { return host::controls::replayButton().has_value(); }, 30));
    EXPECT_EQ(host::controls::shortcutTap(stage(), KeyCode::Enter), host::controls::replayButton());
    // The tap goes where the shortcut points, so this shows that the place really is the button
    // that starts the next game.
    tap(*host::controls::shortcutTap(stage(), KeyCode::Enter));
    EXPECT_TRUE(runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kPlaying; }, 10))
        << "again";
}

}  // namespace
