#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/headless/ScreenCapture.h"
#include "host/headless/Script.h"

namespace host {

class Session;

// How a run ended: status 0 for success, 1 when a file could not be written, 2 for a
// script line that cannot be carried out; message names the line.
struct RunOutcome {
    int status = 0;
    std::string message;
};

// Drives a session with fixed 1/60 s frames: runs the script's commands in order until it
// ends, the frame budget is spent or the game asks to quit. While the session is in the
// background, frames still pass for the clock (nothing else runs).
class HeadlessRunner {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;

    // maxSeconds: stop after that much simulated time (frames counted also while in the
    // background, when the stage itself stands still).
    HeadlessRunner(Session& session, std::optional<double> maxSeconds);

    RunOutcome run(const std::vector<ScriptLine>& script);
    // Runs frames without a script until the budget ends or the game quits.
    void runFor(int64_t frames);

    bool screenshot(const std::filesystem::path& file);
    bool dump(const std::filesystem::path& file);
    // The state a dump writes; its sounds are those since the previous dump.
    nlohmann::json dumpJson();
    // Screenshots come from this instead of the offscreen software renderer (the browser reads
    // its own canvas back).
    using ScreenshotTaker = std::function<bool(const std::filesystem::path& file)>;
    void setScreenshotTaker(ScreenshotTaker taker) { _screenshotTaker = std::move(taker); }
    // Drops the sound log kept for dumps, so that a long run does not keep every sound; the
    // next dump reports the sounds from here on.
    void forgetSounds();
    int64_t framesRun() const { return _frames; }
    bool stopped() const { return _stopped; }

private:
    // False when the run must stop (quit asked, budget spent).
    bool step(int64_t frames);
    RunOutcome execute(const ScriptLine& line);

    Session& _session;
    std::optional<int64_t> _frameBudget;
    int64_t _frames = 0;
    bool _stopped = false;
    size_t _soundsDumped = 0;
    ScreenCapture _capture;
    ScreenshotTaker _screenshotTaker;
};

}  // namespace host
