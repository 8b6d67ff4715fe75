/*
 * Turns a colour number into a small shaded gem. shapeGem cuts a mask with shapeMask, fills it
 * with the shades from colorRamp, then adds the glint and outline.
 */
#include "ColorShapes.h"

#include <cmath>
#include <cstdlib>

#include "core/Palette.h"

namespace assetgen {

Canvas shapeMask(ColorShape shape, int size) {
    Canvas m(size, size);
    const Color on{255, 255, 255};
    const double c = size / 2.0;
    switch (shape) {
        case ColorShape::Diamond:
            // Distances are measured from pixel centres. At size 8 the top row keeps only x = 3
            // and 4, where 0.5 + 3.5 = 4; the 0.01 absorbs rounding.
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    if (std::abs(x + 0.5 - c) + std::abs(y + 0.5 - c) <= c + 0.01) m.set(x, y, on);
            break;
        case ColorShape::Triangle:
            for (int y = 0; y < size; ++y) {
                // apex on top, base on the bottom row
                const double half = (y + 1.0) / size * c;
                for (int x = 0; x < size; ++x)
                    if (std::abs(x + 0.5 - c) <= half + 0.01) m.set(x, y, on);
            }
            break;
        case ColorShape::Circle:
            m.disc(c, c, c + 0.15, on);
            break;
        case ColorShape::Square: {
            // From size 8 up the square leaves a one pixel margin, giving 6 × 6 in a box of 8.
            const int inset = size >= 8 ? 1 : 0;
            m.rect(inset, inset, size - 2 * inset, size - 2 * inset, on);
            break;
        }
    }
    return m;
}

Ramp colorRamp(int colorNumber) {
    // The mask with 3 wraps numbers past 3, as shapeOf does, so colour and shape stay paired.
    const Color base = pal::kCapsule[colorNumber & 3];
    return {lighter(base, 0.45), base, darker(base, 0.38)};
}

Canvas shapeGem(int colorNumber, int size) {
    const Canvas mask = shapeMask(shapeOf(colorNumber), size);
    Canvas body(size, size);
    paintPart(body, mask, colorRamp(colorNumber));
    // glint: two bright pixels near the upper-left of the body
    const Rect b = mask.opaqueBounds();
    const int gx = b.x + b.w / 3, gy = b.y + b.h / 3;
    const Color glint = lighter(pal::kCapsule[colorNumber & 3], 0.8);
    // The mask is checked so that a glint never lands outside the shape.
    if (mask.opaque(gx, gy)) body.set(gx, gy, glint);
    if (size >= 8 && mask.opaque(gx + 1, gy)) body.set(gx + 1, gy, glint);
    if (size >= 10 && mask.opaque(gx, gy + 1)) body.set(gx, gy + 1, glint);
    Canvas out(size + 2, size + 2);
    out.blit(body, 1, 1);
    out.outline(pal::kOutline);
    return out;
}

}  // namespace assetgen
