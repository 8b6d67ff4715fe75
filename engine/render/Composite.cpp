#include "engine/render/Composite.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// x / 255, rounded, for each 16-bit lane of two (x <= 255 * 255).
uint32_t divide255(uint32_t lanes) {
    lanes += 0x00800080u;
    return ((lanes + ((lanes >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// Source over destination with source alpha `a`: colour s * a + d * (255 - a), alpha
// 255 * a + d * (255 - a), all over 255; two channels per 32-bit lane pair.
uint32_t over(uint32_t s, uint32_t d, unsigned a) {
    const unsigned keep = 255 - a;
    const uint32_t source = s | 0xff000000u;  // the alpha lane takes 255 * a
    const uint32_t rb = divide255((source & 0x00ff00ffu) * a + (d & 0x00ff00ffu) * keep);
    const uint32_t ga = divide255(((source >> 8) & 0x00ff00ffu) * a + ((d >> 8) & 0x00ff00ffu) * keep);
    return rb | (ga << 8);
}

uint32_t add(uint32_t s, uint32_t d, unsigned a) {
    const uint32_t scaled = divide255((s & 0x00ff00ffu) * a) | (divide255(((s >> 8) & 0x000000ffu) * a) << 8);
    uint32_t out = d & 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= std::min(255u, ((d >> shift) & 0xffu) + ((scaled >> shift) & 0xffu)) << shift;
    return out;
}

uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void store(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

}  // namespace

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
        for (int c = 0; c < width; ++c, s += 4, d += 4) {
            const uint32_t pixel = load(s);
            const unsigned a = alpha == 255 ? pixel >> 24 : ((pixel >> 24) * alpha + 127) / 255;
            if (a == 0) continue;
            if (blend == BlendMode::Additive)
                store(d, add(pixel, load(d), a));
            else
                store(d, a == 255 ? pixel : over(pixel, load(d), a));
        }
    }
}

void fillComposite(PixelSpan target, int width, int height, Color4B color, BlendMode blend) {
    if (width <= 0 || height <= 0 || color.a == 0) return;
    const uint32_t pixel =
        uint32_t(color.r) | uint32_t(color.g) << 8 | uint32_t(color.b) << 16 | uint32_t(color.a) << 24;
    for (int row = 0; row < height; ++row) {
        uint8_t* d = target.pixels + size_t(row) * size_t(target.pitch);
        for (int c = 0; c < width; ++c, d += 4) {
            if (blend == BlendMode::Additive)
                store(d, add(pixel, load(d), color.a));
            else
                store(d, color.a == 255 ? pixel : over(pixel, load(d), color.a));
        }
    }
}

}  // namespace engine
