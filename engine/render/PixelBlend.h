#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/base/Color.h"

// One RGBA8 pixel (straight alpha, held as a 32-bit word in memory order) blended onto
// another, two channels at a time in 16-bit lanes.
namespace engine::pixel {

inline uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void store(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// x / 255, rounded, for each 16-bit lane of two (x <= 255 * 255).
inline uint32_t divide255(uint32_t lanes) {
    lanes += 0x00800080u;
    return ((lanes + ((lanes >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// Source over destination with source alpha `a`: colour s * a + d * (255 - a), alpha
// 255 * a + d * (255 - a), all over 255.
inline uint32_t over(uint32_t s, uint32_t d, unsigned a) {
    const unsigned keep = 255 - a;
    const uint32_t source = s | 0xff000000u;  // the alpha lane takes 255 * a
    const uint32_t rb = divide255((source & 0x00ff00ffu) * a + (d & 0x00ff00ffu) * keep);
    const uint32_t ga = divide255(((source >> 8) & 0x00ff00ffu) * a + ((d >> 8) & 0x00ff00ffu) * keep);
    return rb | (ga << 8);
}

// Destination plus source colour times `a`; the destination keeps its alpha.
inline uint32_t add(uint32_t s, uint32_t d, unsigned a) {
    const uint32_t scaled = divide255((s & 0x00ff00ffu) * a) | (divide255(((s >> 8) & 0x000000ffu) * a) << 8);
    uint32_t out = d & 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= std::min(255u, ((d >> shift) & 0xffu) + ((scaled >> shift) & 0xffu)) << shift;
    return out;
}

// `source` onto the pixel at `target`, its alpha first scaled by `fade`.
inline void blend(uint8_t* target, uint32_t source, uint8_t fade, BlendMode mode) {
    const unsigned a = fade == 255 ? source >> 24 : ((source >> 24) * fade + 127) / 255;
    if (a == 0) return;
    if (mode == BlendMode::Additive)
        store(target, add(source, load(target), a));
    else
        store(target, a == 255 ? source : over(source, load(target), a));
}

}  // namespace engine::pixel
