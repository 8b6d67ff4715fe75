#include "engine/render/Composite.h"

#include <cstring>

#include "engine/render/PixelBlend.h"

namespace engine {

void composite(ConstPixelSpan source, PixelSpan target, int width, int height, uint8_t alpha, BlendMode blend,
               bool opaque) {
    if (width <= 0 || height <= 0 || alpha == 0) return;
    for (int row = 0; row < height; ++row) {
        const uint8_t* s = source.pixels + size_t(row) * size_t(source.pitch);
        uint8_t* d = target.pixels + size_t(row) * size_t(target.pitch);
        if (blend == BlendMode::Normal && opaque && alpha == 255) {
            std::memcpy(d, s, size_t(width) * 4);
            continue;
        }
        for (int c = 0; c < width; ++c, s += 4, d += 4) pixel::blend(d, pixel::load(s), alpha, blend);
    }
}

void fillComposite(PixelSpan target, int width, int height, Color4B color, BlendMode blend) {
    if (width <= 0 || height <= 0 || color.a == 0) return;
    const uint32_t colour =
        uint32_t(color.r) | uint32_t(color.g) << 8 | uint32_t(color.b) << 16 | uint32_t(color.a) << 24;
    for (int row = 0; row < height; ++row) {
        uint8_t* d = target.pixels + size_t(row) * size_t(target.pitch);
        for (int c = 0; c < width; ++c, d += 4) pixel::blend(d, colour, 255, blend);
    }
}

}  // namespace engine
