#pragma once

#include "engine/text/Label.h"

// The tilted "NEW" beside a record, on the game-over view and in the share picture: gold with a
// dark rim, a size larger than its 32-point letters, so it reads as a badge and its tilted
// edges stay clean.
inline constexpr engine::TextLook kNewRecordLook{{250, 202, 72, 255}, 3, {26, 22, 37, 255}, false};
inline constexpr float kNewRecordScale = 1.3f;
