#include "host/desktop/WindowRunner.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "host/window/WindowInput.h"

namespace host {
namespace {

constexpr float kLongestFrame = 1.0f / 20;

// Sound is the audio engine's to open: a machine without a sound card still gets a window.
// A missing controller subsystem only means no controllers.
struct SdlVideo {
    bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    bool controllers = ok && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    ~SdlVideo() { SDL_Quit(); }
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

int noWindow(const std::string& why) {
    std::fprintf(stderr, "valcrest: no window could be opened: %s\n", why.c_str());
    std::fprintf(stderr, "valcrest: without a display, run it under xvfb-run -a, or use --headless\n");
    return 1;
}

// SDL falls back to drivers that show nothing when there is no display; those count only
// when the user asked for them by name.
bool invisibleDriverNotAskedFor() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || std::string(asked).find(name) == std::string::npos;
}

// The generator's icon, when the assets carry it.
void setIcon(SDL_Window* window, const std::filesystem::path& assetDir) {
    const auto file = assetDir / "icons" / "valcrest-64.png";
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) {
        engine::logWarning("No window icon: " + file.string());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Sleeps to a little before the deadline (a sleep may overrun by a millisecond or two),
// then yields until it.
void waitUntil(uint64_t deadline, double ticksPerSecond) {
    const auto margin = uint64_t(0.002 * ticksPerSecond);
    for (uint64_t now = SDL_GetPerformanceCounter(); now < deadline; now = SDL_GetPerformanceCounter()) {
        const uint64_t left = deadline - now;
        if (left > margin) {
            SDL_Delay(uint32_t(double(left - margin) / ticksPerSecond * 1000));
        } else {
            std::this_thread::yield();
        }
    }
}

}  // namespace

PixelSize fittedWindowSize(PixelSize usable) {
    // Leave room for the title bar and the desktop's panels.
    int height = usable.height * 9 / 10;
    int width = height * 9 / 16;
    if (width > usable.width * 9 / 10) {
        width = usable.width * 9 / 10;
        height = width * 16 / 9;
    }
    return {std::max(width, kMinimumWindowSize.width), std::max(height, kMinimumWindowSize.height)};
}

int runWindow(Session::Setup setup, const WindowSettings& settings, const WindowExtras& extras) {
    SdlVideo sdl;
    if (!sdl.ok) return noWindow(SDL_GetError());
    if (invisibleDriverNotAskedFor())
        return noWindow(std::string("no display (SDL offered only its \"") + SDL_GetCurrentVideoDriver() +
                        "\" driver; set SDL_VIDEODRIVER to it to run invisibly)");
    std::optional<PixelSize> size = settings.size;
    if (!size) {
        SDL_Rect usable{0, 0, 1080, 1920};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        size = fittedWindowSize({usable.w, usable.h});
    }
    const uint32_t flags = SDL_WINDOW_RESIZABLE | (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    std::unique_ptr<SDL_Window, WindowDeleter> window(SDL_CreateWindow(
        "Valcrest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size->width, size->height, flags));
    if (!window) return noWindow(SDL_GetError());
    SDL_SetWindowMinimumSize(window.get(), kMinimumWindowSize.width, kMinimumWindowSize.height);
    setIcon(window.get(), setup.assetDir);

    setup.screen = *size;
    setup.readPicturesInBackground = true;
    Session session(setup);
    auto renderer = engine::SdlRenderer::createForWindow(window.get(), session.stage().getVisibleSize());
    if (!renderer) {
        std::fprintf(stderr, "valcrest: cannot draw into the window: %s\n", SDL_GetError());
        return 1;
    }
    // The stage must not keep the renderer past this function, whichever way it ends.
    struct Detach {
        engine::Stage& stage;
        ~Detach() { stage.setRenderer(nullptr); }
    } detach{session.stage()};
    std::unique_ptr<FrameLog> frameLog;
    if (extras.frameLog && !(frameLog = FrameLog::open(*extras.frameLog))) return 1;
    session.stage().setRenderer(frameLog ? frameLog->timed(*renderer) : renderer.get());
    if (!session.launch()) {
        std::fprintf(stderr, "valcrest: the game did not start\n");
        return 1;
    }

    WindowInput::Settings inputSettings;
    inputSettings.fullscreenKeys = true;
    inputSettings.pauseOnFocusLoss = settings.pauseOnFocusLoss;
    WindowInput input(window.get(), session, inputSettings);
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    const uint64_t first = last;
    uint64_t deadline = last;
    while (!input.closed() && !session.stage().quitRequested()) {
        if (extras.seconds && double(last - first) / ticksPerSecond >= *extras.seconds) break;
        SDL_Event event;
        // While minimised nothing is drawn: sleep until something happens.
        if (session.inBackground() && SDL_WaitEventTimeout(&event, 250)) input.handle(event);
        while (SDL_PollEvent(&event)) input.handle(event);

        const uint64_t now = SDL_GetPerformanceCounter();
        const float dt = std::min(float(double(now - last) / ticksPerSecond), kLongestFrame);
        last = now;
        if (extras.beforeFrame) extras.beforeFrame(session);
        if (frameLog) frameLog->beginFrame();
        session.stage().step(dt);
        if (frameLog) frameLog->endFrame();

        // Without vsync, hold the frame rate the game asked for. Frames are paced to fixed
        // deadlines, so a late one does not push back all that follow; a run more than a
        // frame behind (or a present that waited for vsync) starts the count again.
        const auto interval = uint64_t(session.stage().getAnimationInterval() * ticksPerSecond);
        deadline += interval;
        const uint64_t after = SDL_GetPerformanceCounter();
        if (deadline + interval < after || deadline > after + 2 * interval) deadline = after;
        waitUntil(deadline, ticksPerSecond);
    }
    // Closing the window is the phone's home button: the game saves what it keeps.
    session.enterBackground();
    return 0;
}

}  // namespace host
