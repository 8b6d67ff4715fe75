#pragma once

#include <cstdint>
#include <optional>

#include "engine/input/KeyCode.h"

namespace host {

// Desktop keys to the engine's: Escape, Backspace and AC Back are the phone's Back key;
// Left/A, Right/D, Space, Enter and P are the game's shortcuts. Others are ignored.
std::optional<engine::KeyCode> keyFromSdl(int32_t sdlKeycode);

// Game controller buttons (SDL_GameControllerButton) to the same keys: the d-pad's left and
// right and the shoulders reload and fire, X and Y are the special, A the main button, B Back,
// Start pause.
std::optional<engine::KeyCode> keyFromControllerButton(int button);

// The left stick's horizontal axis to a held direction: -1, 0 or 1. It leaves the centre past
// a firm push and comes back only near it, so a resting thumb does not chatter.
int stickDirection(int held, int axisValue);

}  // namespace host
