/*
 * Walks two images row by row, each by its own pitch, and leaves the pixels to the row blenders.
 */
#include "engine/render/Composite.h"

#include <cstring>

#include "engine/render/BlendRow.h"

namespace engine {

void composite(ConstPixelSpan source, PixelSpan target, int width, int height, uint8_t alpha, BlendMode blend,
               bool opaque) {
    if (width <= 0 || height <= 0 || alpha == 0) return;
    for (int row = 0; row < height; ++row) {
        const uint8_t* s = source.pixels + size_t(row) * size_t(source.pitch);
        uint8_t* d = target.pixels + size_t(row) * size_t(target.pitch);
        // All three conditions are needed: a fade, additive mode or a translucent pixel makes the
        // result depend on the target. The copy requires that source and target rows don't
        // overlap.
        if (blend == BlendMode::Normal && opaque && alpha == 255) {
            std::memcpy(d, s, size_t(width) * 4);
            continue;
        }
        blendRow(d, s, width, alpha, blend);
    }
}

void fillComposite(PixelSpan target, int width, int height, Color4B color, BlendMode blend) {
    if (width <= 0 || height <= 0 || color.a == 0) return;
    for (int row = 0; row < height; ++row)
        blendColourRow(target.pixels + size_t(row) * size_t(target.pitch), color, width, blend);
}

}  // namespace engine
