/*
 * Draws the basic shapes from which effect pictures are put together: orbs, rings, sparkles,
 * blasts and flames. Each function returns a fresh canvas, except darkOutline, which changes the
 * one it is given. Animation comes from a frame number, and randomness from a generator seeded by
 * the caller, so equal arguments give equal pictures.
 */
#include "EffectArt.h"

#include <cmath>

#include "core/Palette.h"
#include "core/Rng.h"

namespace assetgen::fx {

// The discs shrink and move up and left, which puts the highlight at the upper left. Size 10 gives
// radii 5, 3.6 and 1.9.
Canvas orb(int size, Color edge, Color mid, Color core, double fill) {
    Canvas c(size, size);
    const double r = size / 2.0 * fill;
    const double cx = size / 2.0, cy = size / 2.0;
    c.disc(cx, cy, r, edge);
    c.disc(cx - r * 0.12, cy - r * 0.12, r * 0.72, mid);
    c.disc(cx - r * 0.25, cy - r * 0.25, r * 0.38, core);
    return c;
}

Canvas ring(int size, double thickness, Color col, Color inner) {
    Canvas c(size, size);
    const double r = size / 2.0;
    // Filled first so the ring covers its rim; a fully transparent inner colour is skipped.
    if (inner.a) c.disc(r, r, r - thickness, inner);
    c.ring(r, r, r, r - thickness, col);
    return c;
}

Canvas sparkle(int size, int arm, Color col, Color core) {
    Canvas c(size, size);
    const int m = size / 2;
    // Arms fit only while `arm` is at most size / 2; an odd size puts the centre pixel exactly in
    // the middle.
    for (int k = -arm; k <= arm; ++k) {
        c.set(m + k, m, col);
        c.set(m, m + k, col);
    }
    if (arm >= 2) {
        c.set(m - 1, m - 1, col);
        c.set(m + 1, m - 1, col);
        c.set(m - 1, m + 1, col);
        c.set(m + 1, m + 1, col);
    }
    c.set(m, m, core);
    return c;
}

Canvas explosion(int size, int frame, unsigned seed) {
    Canvas c(size, size);
    const double cx = size / 2.0, cy = size / 2.0;
    const double R = size / 2.0;
    const Color white{255, 252, 230}, yellow{255, 222, 90}, orange{250, 140, 50}, red{214, 70, 50},
        smoke{110, 96, 104}, smokeDark{70, 60, 74};
    Rng rng(seed);
    // The puffs share one generator, so changing a count or the order of calls also moves the
    // later puffs of that frame.
    auto puff = [&](double radius, double spread, Color col, int count) {
        for (int i = 0; i < count; ++i) {
            const double a = rng.unit() * 2 * M_PI, d = rng.unit() * spread;
            c.disc(cx + std::cos(a) * d, cy + std::sin(a) * d, radius * (0.6 + rng.unit() * 0.5), col);
        }
    };
    switch (frame) {
        case 0:
            c.disc(cx, cy, R * 0.45, yellow);
            c.disc(cx, cy, R * 0.3, white);
            break;
        case 1:
            puff(R * 0.35, R * 0.5, orange, 7);
            puff(R * 0.3, R * 0.35, yellow, 6);
            c.disc(cx, cy, R * 0.3, white);
            break;
        case 2:
            puff(R * 0.36, R * 0.6, red, 8);
            puff(R * 0.3, R * 0.45, orange, 7);
            puff(R * 0.2, R * 0.3, yellow, 5);
            break;
        default:
            puff(R * 0.3, R * 0.65, smokeDark, 8);
            puff(R * 0.24, R * 0.55, smoke, 7);
            // the middle clears as the smoke rings out
            c.disc(cx, cy, R * 0.28, kClear);
            break;
    }
    Canvas out = c;
    out.outline(frame >= 3 ? Color{44, 36, 50} : Color{120, 40, 40});
    return out;
}

Canvas flame(int w, int h, int frame, Color edge, Color mid, Color core) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        const double t = double(y) / (h - 1);  // 0 at the tip (top), 1 at the base
        // The square root makes the flame widen quickly below the tip: a quarter of the way down
        // it already has half its width. h must be above 1 for t to exist.
        const double half = (w / 2.0 - 0.5) * std::sqrt(t) * (0.85 + 0.15 * std::sin(frame * 2.1 + y));
        const double cx = w / 2.0 + std::sin(y * 0.9 + frame * 1.7) * 0.6 * (1 - t);
        for (int x = 0; x < w; ++x) {
            const double d = std::abs(x + 0.5 - cx);
            if (d > half + 0.3) continue;
            const double k = half > 0 ? d / half : 1;
            c.set(x, y, k < 0.4 && t > 0.3 ? core : (k < 0.75 ? mid : edge));
        }
    }
    return c;
}

void darkOutline(Canvas& c, Color base) {
    // Forced opaque, so a translucent base still gets a solid edge.
    c.outline(darker(base, 0.55).withAlpha(255));
}

Canvas padTo(const Canvas& pic, int w, int h) {
    Canvas out(w, h);
    // An odd difference leaves the spare pixel at the right or bottom: 9 into 16 gives 3 and 4.
    out.blit(pic, (w - pic.width()) / 2, (h - pic.height()) / 2);
    return out;
}

}  // namespace assetgen::fx
