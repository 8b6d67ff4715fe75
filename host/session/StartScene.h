#pragma once

namespace host {

// The scene a run starts at. Demo is the engine's own showcase, not part of the game.
enum class StartScene { Logo, Title, Intro, GamePlay, Demo };

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

}  // namespace host
