#pragma once

#include <cstdint>

#include "engine/base/Color.h"

namespace engine {

// `count` RGBA8 pixels of `source` blended onto as many of `target`, each source alpha first
// scaled by `fade`: exactly what pixel::blend gives pixel by pixel, four pixels at a time
// where the processor has 128-bit vectors. Runs of clear source pixels are skipped and runs
// of opaque ones stored.
void blendRow(uint8_t* target, const uint8_t* source, int count, uint8_t fade, BlendMode mode);

// One colour blended onto `count` pixels of `target`.
void blendColourRow(uint8_t* target, Color4B colour, int count, BlendMode mode);

}  // namespace engine
