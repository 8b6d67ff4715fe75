#pragma once

#include <cstdint>
#include <optional>

#include "engine/input/KeyCode.h"

namespace host {

// Desktop keys to the engine's: Escape, Backspace and AC Back are the phone's Back key;
// Left/A, Right/D, Space and P are the game's play shortcuts. Others are ignored.
std::optional<engine::KeyCode> keyFromSdl(int32_t sdlKeycode);

}  // namespace host
