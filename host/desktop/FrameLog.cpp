/*
 * Measures a frame by standing between the stage and the SDL renderer. beginFrame notes the start
 * and clears the timer's marks; the stage then draws through the Timer from timed(), which stamps
 * the beginning and end of drawing; endFrame turns the stamps into a line. Whatever passes before
 * drawing begins counts as update.
 */
#include "host/desktop/FrameLog.h"

#include <chrono>

namespace host {
namespace {

// The clock is steady, so setting the system time cannot distort a duration; only differences
// between its values have a meaning.
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Passes everything to the window's renderer and notes when drawing starts and ends.
class FrameLog::Timer : public engine::Renderer {
public:
    explicit Timer(engine::SdlRenderer& inner) : _inner(inner) {}
    void beginFrame(engine::Color4B clear) override {
        began = now();
        _inner.beginFrame(clear);
    }
    void endFrame() override {
        _inner.endFrame();
        // Stamped after the inner call, so the span includes the presenting that
        // FrameLog::endFrame subtracts.
        ended = now();
    }
    void drawQuad(const engine::Texture* texture, const engine::Vertex (&quad)[4], engine::Color4B tint,
                  engine::BlendMode blend) override {
        _inner.drawQuad(texture, quad, tint, blend);
    }
    void drawSolid(const engine::Vec2 (&quad)[4], engine::Color4B color, engine::BlendMode blend) override {
        _inner.drawSolid(quad, color, blend);
    }
    void pushClip(const engine::Rect& world) override { _inner.pushClip(world); }
    void popClip() override { _inner.popClip(); }
    unsigned quadsThisFrame() const override { return _inner.quadsThisFrame(); }
    double presentSeconds() const { return _inner.lastPresentSeconds(); }

    // -1 means that the call has not come in this frame.
    double began = -1, ended = -1;

private:
    engine::SdlRenderer& _inner;
};

std::unique_ptr<FrameLog> FrameLog::open(const std::filesystem::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "valcrest: --frame-log: cannot write %s\n", file.c_str());
        return nullptr;
    }
    std::fputs("start_s update_ms draw_ms present_ms\n", f);
    std::fflush(f);
    return std::unique_ptr<FrameLog>(new FrameLog(f));
}

FrameLog::FrameLog(std::FILE* file) : _file(file) {}

FrameLog::~FrameLog() {
    std::fclose(_file);
}

// The log owns the returned timer, and another call replaces it. The timer keeps a reference, so
// the renderer must outlive its use.
engine::Renderer* FrameLog::timed(engine::SdlRenderer& renderer) {
    _timer = std::make_unique<Timer>(renderer);
    return _timer.get();
}

void FrameLog::beginFrame() {
    _start = now();
    if (_origin < 0) _origin = _start;
    if (_timer) _timer->began = _timer->ended = -1;
}

void FrameLog::endFrame() {
    // A frame the stage did not draw (in the background) is not a frame on the screen.
    if (!_timer || _timer->began < 0 || _timer->ended < 0) return;
    const double present = _timer->presentSeconds();
    const double update = _timer->began - _start;
    // If drawing runs from 2 ms to 12 ms after the start and presenting took 7 ms, the line shows
    // update 2, draw 3, present 7.
    const double draw = _timer->ended - _timer->began - present;
    std::fprintf(_file, "%.6f %.3f %.3f %.3f\n", _start - _origin, update * 1e3, draw * 1e3, present * 1e3);
    std::fflush(_file);
}

}  // namespace host
