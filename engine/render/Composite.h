#pragma once

#include <cstdint>

#include "engine/base/Color.h"

namespace engine {

// Pixel loops over RGBA8 images (rows `pitch` bytes apart) with straight alpha, matching
// the renderer's blend modes: Normal is source over destination (the destination's alpha
// becomes a + d * (1 - a)); Additive adds colour times alpha and keeps the destination's
// alpha. Each source alpha is first scaled by `alpha` (a fade).
struct PixelSpan {
    uint8_t* pixels;
    int pitch;
};
struct ConstPixelSpan {
    const uint8_t* pixels;
    int pitch;
};

// `opaque` says every source pixel has alpha 255 (rows are then copied when `alpha` is 255).
void composite(ConstPixelSpan source, PixelSpan target, int width, int height, uint8_t alpha, BlendMode blend,
               bool opaque);

// One colour over a rectangle.
void fillComposite(PixelSpan target, int width, int height, Color4B color, BlendMode blend);

}  // namespace engine
