// The bot plays in a real window for a while with a frame log; prints the frame intervals
// as "key value" lines. Run it under a display (xvfb-run); SDL_RENDER_DRIVER=software
// forces the software renderer.
//
//   bench_window LABEL SECONDS

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/base/Log.h"
#include "host/autoplay/Autoplay.h"
#include "host/desktop/WindowRunner.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_window LABEL SECONDS\n");
        return 2;
    }
    // The line arrives as a string_view, which need not end in a zero byte, so it is printed by
    // length. Lower levels are dropped to keep stderr for errors and late frames.
    engine::setLogSink([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    });
    const std::string label = argv[1];
    const double seconds = std::atof(argv[2]);
    bench::TempFolder data;
    const auto logFile = data.path() / "frames.log";

    host::Session::Setup setup = bench::setupFor(data.path(), host::StartScene::GamePlay, 0);
    setup.virtualClock = false;
    setup.sound = host::Session::Sound::Record;
    std::unique_ptr<host::Autoplay> bot;
    host::WindowExtras extras;
    extras.frameLog = logFile;
    extras.seconds = seconds;
    extras.beforeFrame = [&](host::Session& session) {
        // The bot needs a stage, and the session first shows up in this callback, so it is made on
        // the first frame and kept for the later ones.
        if (!bot)
            bot = std::make_unique<host::Autoplay>(session.stage(), host::Autoplay::Settings{}, nullptr);
        bot->beforeFrame();
        // Sounds are recorded rather than played; emptying the record each frame keeps it from
        // growing over a long run.
        if (auto* sounds = session.soundLog()) sounds->clear();
    };
    host::WindowSettings window;
    window.size = host::PixelSize{640, 1136};
    window.pauseOnFocusLoss = false;  // Xvfb may never give the window focus
    if (const int status = host::runWindow(setup, window, extras); status != 0) return status;

    std::ifstream in(logFile);
    std::string header;
    std::getline(in, header);
    std::vector<double> starts, costs;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        double start = 0, update = 0, draw = 0, present = 0;
        // A line counts only when all four numbers parse, so a line cut short is skipped whole.
        // The three lists grow together, which lets lines[i - 1] stand for starts[i - 1] below.
        if (std::istringstream(line) >> start >> update >> draw >> present) {
            starts.push_back(start);
            costs.push_back(update + draw + present);
            lines.push_back(line);
        }
    }
    std::vector<double> intervals;
    int slow = 0;
    for (size_t i = 1; i < starts.size(); ++i) {
        // Starts are in seconds: 2.000 then 2.020 gives 20 ms, a late frame. Frames of the first
        // second still enter the percentiles but are never counted as late.
        const double interval = (starts[i] - starts[i - 1]) * 1e3;
        intervals.push_back(interval);
        if (starts[i] > 1.0 && interval > 17.5) {
            ++slow;
            // What the late frame followed: the frame before's start and costs.
            std::fprintf(stderr, "late frame: %.2f ms after \"%s\"\n", interval, lines[i - 1].c_str());
        }
    }
    // Fewer than two parsed frames leave no interval to take a percentile of, so the run fails
    // without printing figures.
    if (intervals.empty()) return 1;
    const std::string prefix = "window/" + label + "/";
    std::printf("%sframes %zu\n", prefix.c_str(), starts.size());
    std::printf("%sp50_ms %.3f\n", prefix.c_str(), bench::percentile(intervals, 0.5));
    std::printf("%sp90_ms %.3f\n", prefix.c_str(), bench::percentile(intervals, 0.9));
    std::printf("%sp99_ms %.3f\n", prefix.c_str(), bench::percentile(intervals, 0.99));
    std::printf("%sover_17_5 %d\n", prefix.c_str(), slow);
    std::printf("%scost_p99_ms %.3f\n", prefix.c_str(), bench::percentile(costs, 0.99));
    return 0;
}
