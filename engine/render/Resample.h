#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

// Whole texels [x0, x1) x [y0, y1) of a picture.
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    constexpr bool operator==(const TexelRect&) const = default;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

// A pixel rectangle of the output.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
    bool empty() const { return w <= 0 || h <= 0; }
};

// Where texels land on the output: the texel rectangle's top-left corner goes to `origin`,
// its top edge along `alongX` and its left edge along `alongY` (pixels; a parallelogram, so
// scaled, turned and mirrored copies are all one case).
struct TexelPlacement {
    TexelRect source;
    Vec2 origin, alongX, alongY;
};

// The output pixels a placement can touch (its bounding box), within `clip`.
PixelRect coveredPixels(const TexelPlacement& placement, PixelRect clip);

struct Resampled {
    bool opaque = false;  // every pixel written is fully opaque and inside the placement
};

// Draws the placed texels of `picture` (RGBA8, rows top first) into `out`, an RGBA8 image
// the size of `window` (an output rectangle) with rows `pitch` bytes apart. Each output pixel
// is sampled at its centre: the nearest texel, or bilinearly between texel centres when
// `smooth` (clamped to the source rectangle). Channels are multiplied by `tint`; pixels the
// placement does not cover come out transparent.
Resampled resample(const uint8_t* picture, int pictureWidth, int pictureHeight,
                   const TexelPlacement& placement, PixelRect window, Color4B tint, bool smooth, uint8_t* out,
                   int pitch);

// The same pixels blended straight onto `target` (the window's top-left pixel first, rows
// `pitch` bytes apart), each alpha scaled by `fade`, as a picture drawn once would be.
void resampleOnto(const uint8_t* picture, int pictureWidth, int pictureHeight,
                  const TexelPlacement& placement, PixelRect window, Color4B tint, bool smooth,
                  uint8_t* target, int pitch, uint8_t fade, BlendMode blend);

}  // namespace engine
