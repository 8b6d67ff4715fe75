// The game's costs at the moments that matter: start-up to the first drawn frame, the
// heaviest frames of play (a break, every special, a tier-3 booster run), update-only and
// drawn by the software renderer at 640 x 1136, and a long autoplay run.
//
// A "heaviest frame" benchmark plays the moment through and reports its most expensive
// frame (manual time): one iteration is one moment. A frame's cost is the CPU time of the
// thread that runs it (the game is single-threaded), so that other work on the machine does
// not count against it; start-up and the autoplay run are wall time.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/data/Store.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "game/data/StoredKeys.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/hud/UILayer.h"
#include "host/autoplay/Autoplay.h"
#include "host/session/GameControls.h"
#include "host/session/Session.h"

namespace {

using bench::kFrame;
using bench::kFramesPerSecond;
using bench::setupFor;
using bench::statusKb;
using bench::TempFolder;
using bench::threadSeconds;
using SteadyClock = std::chrono::steady_clock;
constexpr int kWidth = 640, kHeight = 1136;

double secondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

enum class Drawing { UpdateOnly, Software };

const char* drawingName(Drawing d) {
    return d == Drawing::Software ? "rendered" : "update";
}

// What the store holds before the program starts; nullopt fields are left to the first run.
struct Player {
    bool playedBefore = true;  // first-run values written and the tutorial done
    int bestScore = 0;
    int coins = 0;
};

void prepareStore(const std::filesystem::path& dataDir, const Player& player) {
    if (!player.playedBefore) return;
    engine::Store store(dataDir / "store.plist");
    for (const char* key : {StoredKeys::kGameFirst, StoredKeys::kGameSecond, StoredKeys::kTutorial,
                            StoredKeys::kSoundMusic, StoredKeys::kSoundSfx})
        store.setBool(key, true);
    for (int i = 0; i < 15; ++i) store.setBool(StoredKeys::characterOpen(i), true);
    store.setBool(StoredKeys::characterOpen(99), true);
    store.setString(StoredKeys::kGameTime, "1800000000");
    store.setInt(StoredKeys::kBestScore, player.bestScore);
    store.setInt(StoredKeys::kGameCoin, player.coins);
    store.flush();
}

// The desktop program's own headless session, with the software renderer attached for the
// frames that are timed when the game is drawn.
class BenchGame {
public:
    BenchGame(int character, Drawing drawing, const Player& player = {}) : _drawing(drawing) {
        prepareStore(_data.path(), player);
        _session =
            std::make_unique<host::Session>(setupFor(_data.path(), host::StartScene::GamePlay, character));
        if (drawing == Drawing::Software)
            _renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight, stage().getVisibleSize());
        _ok = _session->launch() && (drawing == Drawing::UpdateOnly || _renderer);
    }
    ~BenchGame() { stage().setRenderer(nullptr); }

    bool ok() const { return _ok; }
    engine::Stage& stage() { return _session->stage(); }
    static GamePlayScene* game() { return GamePlayScene::_gp_Self; }

    void skip(int frames = 1) {
        stage().setRenderer(nullptr);
        for (int i = 0; i < frames; ++i) stage().step(kFrame);
    }
    bool skipUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < int(seconds * kFramesPerSecond); ++i) {
            if (done()) return true;
            skip();
        }
        return done();
    }
    // One frame as the player gets it: updated and, when this game draws, drawn.
    double timedFrame() {
        stage().setRenderer(_drawing == Drawing::Software ? _renderer.get() : nullptr);
        const double start = threadSeconds();
        stage().step(kFrame);
        return threadSeconds() - start;
    }
    // Untimed frames drawn as the player sees them. Skipped frames are not drawn, and a real
    // game draws every frame, so a moment is timed only after the renderer has drawn the
    // frames before it (its kept pictures are warm, as they are in play). Skipped frames also
    // run far faster than real time, so the pictures queued seconds of play before are read
    // first, as the loader's thread would have read them by then.
    void drawnFrames(int frames) {
        stage().textures().finishQueued();
        for (int i = 0; i < frames; ++i) timedFrame();
    }
    // Timed frames until `over` holds, at most `seconds`; the cost of the dearest one.
    double heaviestFrameUntil(const std::function<bool()>& over, double seconds) {
        double heaviest = 0;
        for (int i = 0; i < int(seconds * kFramesPerSecond) && !over(); ++i)
            heaviest = std::max(heaviest, timedFrame());
        return heaviest;
    }
    void tap(engine::Vec2 at) {
        stage().touchBegan(at);
        stage().touchEnded(at);
    }
    bool setGauge(double percent) {
        const auto* hook = _session->hooks().find("gauge");
        return hook && (*hook)(percent);
    }

private:
    Drawing _drawing;
    TempFolder _data;
    std::unique_ptr<host::Session> _session;
    std::unique_ptr<engine::SdlRenderer> _renderer;
    bool _ok = false;
};

// One game kept across the repetitions of one benchmark (there is one stage at a time, so a
// benchmark that makes its own drops it first).
struct KeptGame {
    std::string name;
    std::unique_ptr<BenchGame> game;
};
KeptGame& keptSlot() {
    static KeptGame kept;
    return kept;
}

void dropKeptGame() {
    keptSlot().game.reset();
    keptSlot().name.clear();
}

BenchGame* keptGame(const std::string& name, const std::function<std::unique_ptr<BenchGame>()>& make) {
    KeptGame& kept = keptSlot();
    if (kept.name != name || !kept.game) {
        dropKeptGame();
        kept.game = make();
        kept.name = name;
    }
    return kept.game && kept.game->ok() ? kept.game.get() : nullptr;
}

bool playing() {
    return BenchGame::game() && GamePlayScene::_mGameState == GamePlayScene::kPlaying;
}

bool calm(const GamePlayScene& g) {
    return playing() && g.characterState() == GamePlayScene::Standing && g.bullets().empty();
}

// ---- start-up

void startUp(benchmark::State& state, host::StartScene start) {
    dropKeptGame();
    for (auto _ : state) {
        TempFolder data;
        const auto begin = SteadyClock::now();
        auto session = std::make_unique<host::Session>(setupFor(data.path(), start, 0));
        auto renderer =
            engine::SdlRenderer::createOffscreen(kWidth, kHeight, session->stage().getVisibleSize());
        session->stage().setRenderer(renderer.get());
        if (!session->launch()) {
            state.SkipWithError("the game did not start");
            break;
        }
        session->stage().step(kFrame);
        state.SetIterationTime(secondsSince(begin));
        session->stage().setRenderer(nullptr);
    }
}

// ---- a break in late play

// Gives the block what the advance step gives a block at a high score when every chance
// comes up: two coins and an SP point.
void loadWithPickups(CustomBlockSprite& block) {
    if (block.getCoinCount() > 0 || block.getSpCount() > 0) return;
    const float blockW = block.getContentSize().width;
    const auto pickup = [&](const char* picture, const char* name, float x) {
        auto sprite = engine::Sprite::create(picture);
        if (const auto texture = sprite->getTexture()) texture->setAliased(true);
        sprite->setScale(4);
        sprite->setAnchorPoint({0.5f, 0});
        sprite->setPosition(x, 40);
        block.addChild(sprite, 1, name);
    };
    pickup("GP_Coin.png", "CoinA", blockW / 2 - 24);
    pickup("GP_Coin.png", "CoinB", blockW / 2 + 24);
    pickup("GP_SpecialPoint.png", "SpPoint", blockW / 2);
    block.setCoinCount(2);
    block.setSpCount(1);
}

// A miss's spray beside the break, as the hit test makes it.
void sprayAt(GamePlayScene& g, engine::Vec2 at) {
    auto burst = engine::ParticleSystem::create("Particle_Bullet.plist");
    if (!burst) return;
    burst->setPosition(at);
    burst->setRotation(180);
    burst->setBlendAdditive(false);
    burst->setAutoRemoveOnFinish(true);
    g.gameLayer()->addChild(burst, 4);
}

void breakFrame(benchmark::State& state, Drawing drawing) {
    BenchGame* bench = keptGame(std::string("break/") + drawingName(drawing), [&] {
        auto made = std::make_unique<BenchGame>(0, drawing);
        // Late play: the pace is high and blocks carry coins.
        host::Autoplay::Settings settings;
        settings.character = 0;
        host::Autoplay bot(made->stage(), settings, {});
        for (int i = 0; i < 900 * kFramesPerSecond; ++i) {
            if (BenchGame::game() && BenchGame::game()->score() >= 300) break;
            bot.beforeFrame();
            made->skip();
        }
        return made;
    });
    if (!bench) {
        state.SkipWithError("no game");
        return;
    }
    host::Autoplay::Settings settings;
    settings.character = 0;
    host::Autoplay bot(bench->stage(), settings, {});
    for (auto _ : state) {
        // The bot plays on until the moment comes: play, a short column, nothing in flight.
        const bool ready = bench->skipUntil(
            [&] {
                const GamePlayScene* g = BenchGame::game();
                if (g && calm(*g) && g->blocks().size() >= 2 && g->blocks().size() <= 4) return true;
                bot.beforeFrame();
                return false;
            },
            120);
        if (!ready) {
            state.SkipWithError("play never settled");
            break;
        }
        bench->drawnFrames(2);
        GamePlayScene& g = *BenchGame::game();
        CustomBlockSprite& bottom = *g.blocks().front();
        loadWithPickups(bottom);
        bottom.setCapsuleColorNumber(g.nowBulletNumber());
        sprayAt(g, {g.winSize().width / 2, bottom.getPositionY()});
        bench->tap(*host::controls::firePoint(bench->stage()));

        const int score = g.score();
        double heaviest = bench->heaviestFrameUntil([&] { return g.score() > score; }, 2);
        if (g.score() == score) {
            state.SkipWithError("the shot did not break the block");
            break;
        }
        // The pieces, coins and SP point are all in flight for a while after the break.
        int after = 0;
        heaviest = std::max(heaviest, bench->heaviestFrameUntil([&] { return ++after > 40; }, 1));
        state.SetIterationTime(heaviest);
    }
}

// ---- ordinary play, for scale: the median frame of a second of the bot's play

void playFrame(benchmark::State& state, Drawing drawing) {
    BenchGame* bench = keptGame(std::string("play/") + drawingName(drawing),
                                [&] { return std::make_unique<BenchGame>(0, drawing); });
    if (!bench || !bench->skipUntil(playing, 10)) {
        state.SkipWithError("no game");
        return;
    }
    host::Autoplay::Settings settings;
    settings.character = 0;
    host::Autoplay bot(bench->stage(), settings, {});
    for (auto _ : state) {
        std::vector<double> costs;
        for (int i = 0; i < kFramesPerSecond; ++i) {
            bot.beforeFrame();
            costs.push_back(bench->timedFrame());
        }
        std::nth_element(costs.begin(), costs.begin() + long(costs.size() / 2), costs.end());
        state.SetIterationTime(costs[costs.size() / 2]);
    }
}

// ---- specials

// Plays one special against a column of five blocks (one advance short of six, two short
// of death: the special is dearest against a full column); the cost of its dearest frame, or
// an error. Timed frames are drawn when the game draws.
struct SpecialRun {
    double heaviest = 0;
    std::string error;
};

SpecialRun playSpecial(BenchGame& bench, bool timed) {
    const bool full = bench.skipUntil(
        [] { return calm(*BenchGame::game()) && BenchGame::game()->blocks().size() >= 5; }, 30);
    if (!full || !bench.setGauge(100) ||
        !bench.skipUntil([] { return host::controls::specialButton().has_value(); }, 1))
        return {0, "no special to press"};
    if (timed) bench.drawnFrames(2);
    if (!host::controls::specialButton()) return {0, "the special button went out"};
    bench.tap(*host::controls::specialButton());
    GamePlayScene& g = *BenchGame::game();
    bool started = false;
    const auto over = [&] {
        started = started || g.characterState() == GamePlayScene::Special;
        return started && g.characterState() != GamePlayScene::Special;
    };
    // Its last pieces still fly after the character stands again.
    int after = 0;
    const auto settled = [&] { return ++after > 40; };
    SpecialRun run;
    if (timed) {
        run.heaviest = bench.heaviestFrameUntil(over, 20);
        if (started && !over()) return {0, "the special did not end"};
        run.heaviest = std::max(run.heaviest, bench.heaviestFrameUntil(settled, 1));
    } else {
        bench.skipUntil(over, 20);
        bench.skipUntil(settled, 1);
    }
    if (!started) return {0, "the special did not start"};
    if (!playing()) return {0, "the game left play"};
    return run;
}

void specialFrame(benchmark::State& state, int character, Drawing drawing) {
    BenchGame* bench = keptGame("special/" + std::to_string(character) + "/" + drawingName(drawing), [&] {
        auto made = std::make_unique<BenchGame>(character, drawing);
        // One special first, untimed, so that its pictures are loaded: the report is of the
        // specials after the first of a game (whose loads are counted apart).
        if (made->ok() && made->skipUntil(playing, 10)) playSpecial(*made, false);
        return made;
    });
    if (!bench || !playing()) {
        state.SkipWithError("no game");
        return;
    }
    for (auto _ : state) {
        const SpecialRun run = playSpecial(*bench, true);
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.heaviest);
    }
}

// ---- the biggest booster

void boosterFrame(benchmark::State& state, Drawing drawing) {
    dropKeptGame();
    for (auto _ : state) {
        // A best score of 502 or more offers the 500-shot tier.
        BenchGame bench(0, drawing, Player{true, 600, 100});
        if (!bench.ok() ||
            !bench.skipUntil([] { return host::controls::boosterBuyButton().has_value(); }, 10)) {
            state.SkipWithError("no booster offer");
            break;
        }
        bench.drawnFrames(2);
        if (!host::controls::boosterBuyButton()) {
            state.SkipWithError("the booster offer went away");
            break;
        }
        bench.tap(*host::controls::boosterBuyButton());
        if (!bench.skipUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kBoosterRun; }, 3)) {
            state.SkipWithError("the booster did not start");
            break;
        }
        const double heaviest = bench.heaviestFrameUntil(
            [] { return GamePlayScene::_mGameState != GamePlayScene::kBoosterRun; }, 300);
        state.SetIterationTime(heaviest);
    }
}

// ---- a long autoplay run

void autoplayRun(benchmark::State& state, int games) {
    dropKeptGame();
    for (auto _ : state) {
        // A first start: the logo's first-run values, the tutorial, then games over the characters.
        TempFolder data;
        host::Session session(setupFor(data.path(), host::StartScene::GamePlay, 0));
        if (!session.launch()) {
            state.SkipWithError("the game did not start");
            break;
        }
        host::Autoplay::Settings settings;
        settings.games = games;
        host::Autoplay bot(session.stage(), settings, {});
        const double simulatedStart = session.stage().time();
        const unsigned long framesStart = session.stage().frameCount();
        const auto begin = SteadyClock::now();
        while (!bot.finished() && !bot.stuck()) {
            bot.beforeFrame();
            session.stage().step(kFrame);
        }
        const double wall = secondsSince(begin);
        if (bot.stuck()) state.SkipWithError(bot.stuck()->c_str());
        state.SetIterationTime(wall);
        const double simulated = session.stage().time() - simulatedStart;
        state.counters["realtime_factor"] = simulated / wall;
        state.counters["fps"] = double(session.stage().frameCount() - framesStart) / wall;
        state.counters["simulated_s"] = simulated;
        state.counters["peak_rss_mb"] = double(statusKb("VmHWM")) / 1024;
    }
}

void registerAll() {
    using benchmark::RegisterBenchmark;
    const auto heaviest = [](benchmark::internal::Benchmark* b, int repetitions, benchmark::TimeUnit unit) {
        b->UseManualTime()->Iterations(1)->Repetitions(repetitions)->ReportAggregatesOnly(true)->Unit(unit);
    };
    heaviest(RegisterBenchmark("startup/logo", startUp, host::StartScene::Logo), 5, benchmark::kMillisecond);
    heaviest(RegisterBenchmark("startup/gameplay", startUp, host::StartScene::GamePlay), 5,
             benchmark::kMillisecond);
    for (Drawing d : {Drawing::UpdateOnly, Drawing::Software}) {
        // Drawn moments are long to play through: fewer repetitions of those.
        const bool drawn = d == Drawing::Software;
        const auto unit = drawn ? benchmark::kMillisecond : benchmark::kMicrosecond;
        const auto name = [d](const std::string& moment) { return "frame/" + moment + "/" + drawingName(d); };
        heaviest(RegisterBenchmark(name("play").c_str(), playFrame, d), drawn ? 5 : 9, unit);
        heaviest(RegisterBenchmark(name("break").c_str(), breakFrame, d), drawn ? 5 : 9, unit);
        for (int c = 0; c < 15; ++c)
            heaviest(RegisterBenchmark(name("special/ch" + std::to_string(c)).c_str(),
                                       [c, d](benchmark::State& s) { specialFrame(s, c, d); }),
                     drawn ? 1 : 3, unit);
        heaviest(RegisterBenchmark(name("booster3").c_str(), boosterFrame, d), drawn ? 1 : 3, unit);
    }
    RegisterBenchmark("autoplay/3games", autoplayRun, 3)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    // The game's own log would drown the report.
    engine::setLogSink([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    });
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    dropKeptGame();  // while the engine's own statics still live
    benchmark::Shutdown();
    return 0;
}
