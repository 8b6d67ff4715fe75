#pragma once

#include <optional>

#include "host/desktop/FrameLog.h"
#include "host/desktop/Options.h"
#include "host/session/Session.h"

namespace host {

struct WindowSettings {
    std::optional<PixelSize> size;  // empty: 9:16 fitted to the display
    bool fullscreen = false;
    bool pauseOnFocusLoss = true;
};

// Plays in a real window: resizable and letterboxed, with the game's icon, mouse as the
// finger, keys and game controllers, sound through SDL_mixer, measured frame times. Returns
// the exit status: 1 when no window could be opened, which includes SDL's offscreen and dummy
// drivers unless SDL_VIDEODRIVER asks for them.
int runWindow(Session::Setup setup, const WindowSettings& settings, const WindowExtras& extras = {});

// The smallest window: a quarter of the phone's 640 x 1136, still legible.
inline constexpr PixelSize kMinimumWindowSize{160, 284};

// The 9:16 window that fits the usable display area with a margin.
PixelSize fittedWindowSize(PixelSize usableDisplay);

}  // namespace host
