#pragma once

#include <optional>

#include "host/desktop/FrameLog.h"
#include "host/desktop/Options.h"
#include "host/session/Session.h"

namespace host {

// Plays in a real window: 9:16 fitted to the display (or `size`), resizable and
// letterboxed, mouse as the finger, sound through SDL_mixer, measured frame times.
// Returns the exit status.
int runWindow(Session::Setup setup, std::optional<PixelSize> size, const WindowExtras& extras = {});

// The 9:16 window that fits the usable display area with a margin.
PixelSize fittedWindowSize(PixelSize usableDisplay);

}  // namespace host
