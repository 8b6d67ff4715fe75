#pragma once

#include <optional>

#include "Canvas.h"

namespace assetgen {

// Two shades per surface plus a rim light, lit from the top left.
struct Ramp {
    Color hi, mid, lo;
};

Ramp rampOf(Color base);

// Paints the opaque pixels of `shape` onto dst shaded with `ramp`: top-left rim in the light
// shade, bottom-right rim in the dark shade. Pixels of dst that touch the shape from outside are
// redrawn in `line` (an inner outline separating the part from what lies behind it).
void paintPart(Canvas& dst, const Canvas& shape, const Ramp& ramp, std::optional<Color> line = {},
               int shadowDepth = 1);

// Flat paint of a shape's opaque pixels.
void paintFlat(Canvas& dst, const Canvas& shape, Color c);

}  // namespace assetgen
