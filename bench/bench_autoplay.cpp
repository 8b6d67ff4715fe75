// Long autoplay runs, printed as "key value" lines for scripts/bench:
//
//   bench_autoplay memory [--games N]     resident memory over rounds of all fifteen soldiers
//   bench_autoplay frames [--games N] [--size WxH] [--reaction FRAMES] [--costs FILE]
//                                          every frame's cost (update and software drawing)
//                                          by the kind of moment it belongs to; with
//                                          --costs, each frame's "moment ms" line as well
//   bench_autoplay report WxH FILE...      the figures of several such runs together
//
// The frames run draws every frame, so its games are played at a slower reaction than a
// good player's: they end sooner and the run passes more game overs, play-agains and scene
// changes per minute. Each game is paused once, and the bot goes home to change soldier.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Stage.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "game/gameplay/GamePlayScene.h"
#include "host/autoplay/Autoplay.h"
#include "host/session/GameControls.h"

namespace {

struct Arguments {
    std::string mode;
    int games = 0;
    int width = 640, height = 1136;
    int reaction = 0;
    std::string costs;
    std::vector<std::string> files;  // report
};

std::optional<Arguments> parse(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    Arguments a;
    a.mode = argv[1];
    if (a.mode == "report") {
        if (argc < 4 || std::sscanf(argv[2], "%dx%d", &a.width, &a.height) != 2) return std::nullopt;
        a.files.assign(argv + 3, argv + argc);
        return a;
    }
    a.games = a.mode == "memory" ? 60 : 200;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--games") {
            a.games = std::atoi(value.c_str());
        } else if (key == "--size") {
            if (std::sscanf(value.c_str(), "%dx%d", &a.width, &a.height) != 2) return std::nullopt;
        } else if (key == "--costs") {
            a.costs = value;
        } else if (key == "--reaction") {
            a.reaction = std::atoi(value.c_str());
        } else {
            return std::nullopt;
        }
    }
    if ((a.mode != "memory" && a.mode != "frames") || a.games <= 0) return std::nullopt;
    return a;
}

void print(const std::string& key, double value) {
    std::printf("%s %.4f\n", key.c_str(), value);
}

// ---- memory: the resident size after each game, by rounds of fifteen soldiers

int memoryRun(const Arguments& args) {
    bench::TempFolder data;
    host::Session session(bench::setupFor(data.path(), host::StartScene::GamePlay, 0));
    if (!session.launch()) return 1;
    host::Autoplay::Settings settings;
    settings.games = args.games;
    settings.reportResident = true;
    std::vector<long> afterGame;
    std::vector<int> soldiers;
    host::Autoplay bot(session.stage(), settings, [&](const host::GameRecord& record) {
        // As the headless autoplay does: the sound log is for the game just played.
        if (auto* sounds = session.soundLog()) sounds->clear();
        afterGame.push_back(record.residentKb);
        soldiers.push_back(record.character);
    });
    while (!bot.finished() && !bot.stuck()) {
        bot.beforeFrame();
        session.stage().step(bench::kFrame);
    }
    if (bot.stuck()) {
        std::fprintf(stderr, "bench_autoplay: %s\n", bot.stuck()->c_str());
        return 1;
    }
    std::map<int, int> played;
    for (int s : soldiers) ++played[s];
    int leastPlayed = played.size() == 15 ? args.games : 0;
    for (const auto& [soldier, times] : played) leastPlayed = std::min(leastPlayed, times);
    print("memory/games", double(afterGame.size()));
    print("memory/least_played", leastPlayed);
    print("memory/peak_mb", double(bench::statusKb("VmHWM")) / 1024);
    // The largest resident size at the end of a game of each round.
    const size_t rounds = afterGame.size() / 15;
    for (size_t r = 0; r < rounds; ++r) {
        const auto begin = afterGame.begin() + long(r * 15);
        print("memory/round" + std::to_string(r + 1) + "_mb",
              double(*std::max_element(begin, begin + 15)) / 1024);
    }
    return 0;
}

// ---- frames: every frame's cost by moment

// What the frame belongs to, as the player sees it before the frame is made.
std::string momentOf(const engine::Stage& stage, bool specialSeenThisGame) {
    const std::string screen = host::controls::screenName(stage);
    const GamePlayScene* game = GamePlayScene::_gp_Self;
    if (screen != "GamePlayScene" || !game) return screen.empty() ? "none" : screen;
    if (game->characterState() == GamePlayScene::Special)
        return specialSeenThisGame ? "special" : "special_first";
    switch (GamePlayScene::_mGameState) {
        case GamePlayScene::kPreparing:
            return "game_start";
        case GamePlayScene::kTutorial:
            return "tutorial";
        case GamePlayScene::kPlaying:
            return "play";
        case GamePlayScene::kBoosterRun:
            return "booster";
        case GamePlayScene::kDead:
            return "game_over";
        case GamePlayScene::kPaused:
            return "pause";
        default:
            return "game_other";
    }
}

std::string sizeName(const Arguments& args) {
    return std::to_string(args.width) + "x" + std::to_string(args.height);
}

void printFrames(const Arguments& args, const std::map<std::string, std::vector<double>>& ms) {
    const std::string prefix = "frames/" + sizeName(args) + "/";
    std::vector<double> all;
    for (const auto& [moment, list] : ms) {
        all.insert(all.end(), list.begin(), list.end());
        print(prefix + moment + "/count", double(list.size()));
        print(prefix + moment + "/max_ms", *std::max_element(list.begin(), list.end()));
        print(prefix + moment + "/p999_ms", bench::percentile(list, 0.999));
        print(prefix + moment + "/p99_ms", bench::percentile(list, 0.99));
        print(prefix + moment + "/p50_ms", bench::percentile(list, 0.5));
    }
    if (!all.empty()) print(prefix + "all/max_ms", *std::max_element(all.begin(), all.end()));
    print(prefix + "memcpy_ms", bench::frameCopySeconds(args.width, args.height) * 1e3);
}

int reportRun(const Arguments& args) {
    std::map<std::string, std::vector<double>> ms;
    for (const std::string& file : args.files) {
        std::FILE* in = std::fopen(file.c_str(), "r");
        if (!in) return 1;
        char moment[64];
        double cost = 0;
        while (std::fscanf(in, "%63s %lf", moment, &cost) == 2) ms[moment].push_back(cost);
        std::fclose(in);
    }
    printFrames(args, ms);
    return 0;
}

// Frames dearer than this are named on the error stream, to show where the time goes.
constexpr double kSlowFrame = 0.006;

int framesRun(const Arguments& args) {
    bench::TempFolder data;
    host::Session::Setup setup = bench::setupFor(data.path(), host::StartScene::Logo, 0);
    setup.screen = host::PixelSize{args.width, args.height};
    host::Session session(setup);
    auto renderer =
        engine::SdlRenderer::createOffscreen(args.width, args.height, session.stage().getVisibleSize());
    if (!renderer) return 1;
    engine::Stage& stage = session.stage();
    stage.setRenderer(renderer.get());
    struct Detach {
        engine::Stage& stage;
        ~Detach() { stage.setRenderer(nullptr); }
    } detach{stage};

    std::map<std::string, std::vector<double>> costs;
    bool specialSeen = false, wasInSpecial = false;
    int pausedThisGame = 0;  // frames into the game at which it was paused; 0 until then
    int framesInGame = 0;
    const GamePlayScene* lastGame = nullptr;
    host::Autoplay::Settings settings;
    settings.games = args.games;
    if (args.reaction > 0) settings.pace.reactionFrames = args.reaction;

    const double launchStart = bench::threadSeconds();
    if (!session.launch()) return 1;
    costs["launch"].push_back(bench::threadSeconds() - launchStart);
    host::Autoplay bot(stage, settings, [&](const host::GameRecord&) {
        if (auto* sounds = session.soundLog()) sounds->clear();
    });

    // A frame that changes the running scene, and the one before it (which builds the new
    // scene), count as a scene change whatever screen they show.
    std::string pendingMoment;
    double pendingCost = -1;
    while (!bot.finished() && !bot.stuck()) {
        bot.beforeFrame();
        if (GamePlayScene::_gp_Self != lastGame) {
            lastGame = GamePlayScene::_gp_Self;
            specialSeen = false;
            pausedThisGame = 0;
            framesInGame = 0;
        }
        if (lastGame && GamePlayScene::_mGameState == GamePlayScene::kPlaying) {
            ++framesInGame;
            // A full gauge early in every game, so that each soldier's special is used; the
            // slow bot would seldom fill it.
            if (framesInGame == 4 * bench::kFramesPerSecond) {
                if (const auto* hook = session.hooks().find("gauge")) (*hook)(100);
            }
            // One pause a game, a while into it; the bot resumes.
            if (framesInGame == 10 * bench::kFramesPerSecond && !pausedThisGame) {
                if (const auto at = host::controls::pauseButton()) {
                    stage.touchBegan(*at);
                    stage.touchEnded(*at);
                    pausedThisGame = framesInGame;
                }
            }
        }
        const std::string moment = momentOf(stage, specialSeen);
        const engine::Scene* sceneBefore = stage.getRunningScene();
        const double start = bench::threadSeconds();
        stage.step(bench::kFrame);
        const double cost = bench::threadSeconds() - start;
        // The first special of a game counts apart until it is over.
        const bool inSpecial = moment == "special" || moment == "special_first";
        if (wasInSpecial && !inSpecial) specialSeen = true;
        wasInSpecial = inSpecial;
        const bool changed = stage.getRunningScene() != sceneBefore;
        if (cost > kSlowFrame)
            std::fprintf(stderr, "slow frame: %.2f ms, %s, then %s\n", cost * 1e3, moment.c_str(),
                         host::controls::screenName(stage).c_str());
        if (pendingCost >= 0) costs[changed ? "scene_change" : pendingMoment].push_back(pendingCost);
        pendingMoment = changed ? "scene_change" : moment;
        pendingCost = cost;
    }
    if (pendingCost >= 0) costs[pendingMoment].push_back(pendingCost);
    if (bot.stuck()) {
        std::fprintf(stderr, "bench_autoplay: %s\n", bot.stuck()->c_str());
        return 1;
    }
    if (!args.costs.empty()) {
        std::FILE* out = std::fopen(args.costs.c_str(), "w");
        if (!out) return 1;
        for (const auto& [moment, list] : costs)
            for (double cost : list) std::fprintf(out, "%s %.4f\n", moment.c_str(), cost * 1e3);
        std::fclose(out);
    }
    std::map<std::string, std::vector<double>> ms;
    for (const auto& [moment, list] : costs)
        for (double cost : list) ms[moment].push_back(cost * 1e3);
    printFrames(args, ms);
    print("frames/" + sizeName(args) + "/games", bot.gamesPlayed());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::setLogSink([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    });
    const auto args = parse(argc, argv);
    if (!args) {
        std::fprintf(stderr,
                     "usage: bench_autoplay memory|frames [--games N] [--size WxH] [--reaction FRAMES]\n");
        return 2;
    }
    if (args->mode == "report") return reportRun(*args);
    return args->mode == "memory" ? memoryRun(*args) : framesRun(*args);
}
