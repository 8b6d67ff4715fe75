#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/render/SdlRenderer.h"

namespace host {

class Session;

// A window run's frames, one line each: when the frame started (seconds since the first)
// and what its update, drawing and presenting cost (milliseconds). Each line is flushed, so
// a reader sees a frame as soon as it is on the screen.
class FrameLog {
public:
    // Null (with a message on stderr) when the file cannot be written.
    static std::unique_ptr<FrameLog> open(const std::filesystem::path& file);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Around one stage step: the renderer passed to the stage meanwhile is timed().
    void beginFrame();
    void endFrame();
    engine::Renderer* timed(engine::SdlRenderer& renderer);

private:
    class Timer;
    explicit FrameLog(std::FILE* file);

    std::FILE* _file;
    std::unique_ptr<Timer> _timer;
    double _origin = -1;
    double _start = 0;
};

// What a window run does beyond play: a frame log, and a hand on each frame (the bench's
// bot) with a time limit.
struct WindowExtras {
    std::optional<std::filesystem::path> frameLog;
    std::function<void(Session&)> beforeFrame;
    std::optional<double> seconds;  // wall time, then the window closes
};

}  // namespace host
