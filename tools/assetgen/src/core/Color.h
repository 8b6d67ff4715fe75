/*
 * Holds an 8-bit RGBA colour with straight, not premultiplied, alpha and the arithmetic on it.
 * lighter() and darker() are mixes towards white and black that keep the alpha. Everything is
 * constexpr, so palettes can be built at compile time.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace assetgen {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    // Channels are narrowed without clamping, so callers keep them within 0..255; 256 would become
    // 0.
    constexpr Color(int red, int green, int blue, int alpha = 255)
        : r(static_cast<std::uint8_t>(red)),
          g(static_cast<std::uint8_t>(green)),
          b(static_cast<std::uint8_t>(blue)),
          a(static_cast<std::uint8_t>(alpha)) {}

    constexpr bool transparent() const { return a == 0; }
    constexpr bool operator==(const Color&) const = default;

    constexpr Color withAlpha(int alpha) const { return {r, g, b, alpha}; }
};

constexpr Color kClear{0, 0, 0, 0};

// Linear mix of two colours, t = 0 gives a, t = 1 gives b.
constexpr Color mix(Color a, Color b, double t) {
    // Adding 0.5 before the cut rounds to nearest: halfway from 0 to 255 gives 128.
    auto lerp = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

constexpr Color lighter(Color c, double t) {
    return mix(c, Color{255, 255, 255, c.a}, t);
}
constexpr Color darker(Color c, double t) {
    return mix(c, Color{0, 0, 0, c.a}, t);
}

// Standard "over" compositing of src onto dst.
constexpr Color over(Color dst, Color src) {
    // Also covers two fully transparent colours, so oa below is never zero when divided by.
    if (src.a == 255 || dst.a == 0) return src;
    if (src.a == 0) return dst;
    const double sa = src.a / 255.0;
    const double da = dst.a / 255.0;
    const double oa = sa + da * (1 - sa);
    auto ch = [&](int s, int d) { return static_cast<int>((s * sa + d * da * (1 - sa)) / oa + 0.5); };
    return {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), static_cast<int>(oa * 255 + 0.5)};
}

}  // namespace assetgen
