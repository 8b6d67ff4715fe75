#pragma once

#include "core/Canvas.h"
#include "core/Shade.h"

namespace assetgen {

// Colour number → shape: 0 diamond, 1 triangle, 2 circle, 3 square. The shape tells the colours
// apart for players who cannot tell red from green.
enum class ColorShape { Diamond = 0, Triangle = 1, Circle = 2, Square = 3 };

inline ColorShape shapeOf(int colorNumber) {
    return static_cast<ColorShape>(colorNumber & 3);
}

// An opaque mask of the shape filling a size × size box.
Canvas shapeMask(ColorShape shape, int size);

// Ramp whose middle shade is the exact game colour of that number.
Ramp colorRamp(int colorNumber);

// The shape as a glossy gem: exact colour body, rim light, glint and a dark outline
// (the outline takes one extra pixel on each side: the result is (size + 2) square).
Canvas shapeGem(int colorNumber, int size);

}  // namespace assetgen
