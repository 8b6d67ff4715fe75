#pragma once

#include "core/Canvas.h"

namespace assetgen::fx {

// Small building blocks for effect pictures (all in art pixels, y down).
Canvas orb(int size, Color edge, Color mid, Color core, double fill = 1.0);
Canvas ring(int size, double thickness, Color c, Color inner = kClear);
Canvas sparkle(int size, int arm, Color c, Color core);
Canvas explosion(int size, int frame, unsigned seed);
Canvas flame(int w, int h, int frame, Color edge, Color mid, Color core);
// Adds a 1-pixel outline in a dark shade of the given colour.
void darkOutline(Canvas& c, Color base);
// A canvas with `pic` centred on a bigger transparent canvas.
Canvas padTo(const Canvas& pic, int w, int h);

}  // namespace assetgen::fx
