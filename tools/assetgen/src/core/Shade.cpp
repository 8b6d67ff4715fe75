/*
 * Paints silhouettes onto a destination canvas, either flat or with each pixel's shade chosen from
 * its empty neighbours.
 */
#include "Shade.h"

namespace assetgen {

Ramp rampOf(Color base) {
    return {lighter(base, 0.35), base, darker(base, 0.3)};
}

void paintPart(Canvas& dst, const Canvas& shape, const Ramp& ramp, std::optional<Color> line,
               int shadowDepth) {
    const int w = shape.width(), h = shape.height();
    if (line) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Only pixels already opaque in dst are redrawn, so no line appears over empty
                // background.
                if (shape.opaque(x, y) || !dst.opaque(x, y)) continue;
                if (shape.opaque(x - 1, y) || shape.opaque(x + 1, y) || shape.opaque(x, y - 1) ||
                    shape.opaque(x, y + 1))
                    dst.set(x, y, *line);
            }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!shape.opaque(x, y)) continue;
            Color c = ramp.mid;
            const bool topLeft = !shape.opaque(x - 1, y) || !shape.opaque(x, y - 1);
            bool bottomRight = false;
            // With shadowDepth 2, the last two pixels before a right or lower edge count as
            // shadow; with 0, none do.
            for (int d = 1; d <= shadowDepth; ++d)
                bottomRight = bottomRight || !shape.opaque(x + d, y) || !shape.opaque(x, y + d);
            // Light wins over shadow, except where the right and lower neighbours are both empty:
            // a lone pixel comes out dark at the default depth.
            if (topLeft && !(!shape.opaque(x + 1, y) && !shape.opaque(x, y + 1)))
                c = ramp.hi;
            else if (bottomRight)
                c = ramp.lo;
            dst.set(x, y, c);
        }
}

void paintFlat(Canvas& dst, const Canvas& shape, Color c) {
    for (int y = 0; y < shape.height(); ++y)
        for (int x = 0; x < shape.width(); ++x)
            if (shape.opaque(x, y)) dst.set(x, y, c);
}

}  // namespace assetgen
