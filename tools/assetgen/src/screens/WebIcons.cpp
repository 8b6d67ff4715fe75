#include <cmath>
#include <stdexcept>
#include <string>

#include "Screens.h"
#include "core/Palette.h"
#include "core/Shade.h"
#include "gameplay/ColorShapes.h"

namespace assetgen {
namespace {

// The home-screen icons are drawn on a 32-pixel grid: 16 × 16 blocks at 512, 6 × 6 at 192, and
// still about 1.5 screen pixels per art pixel at 48, so the outlines survive the launcher's scaling.
constexpr int kGrid = 32;
constexpr Color kBackground = pal::kNavy;

Canvas maskOf(const char* const* rows, int h) {
    const int w = static_cast<int>(std::char_traits<char>::length(rows[0]));
    Canvas m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[y][x] == '#') m.set(x, y, pal::kWhite);
    return m;
}

// The opaque pixels of m that lie at least d pixels (4-connected) inside its edge.
Canvas eroded(const Canvas& m, int d) {
    Canvas out = m;
    for (int k = 0; k < d; ++k) {
        const Canvas prev = out;
        for (int y = 0; y < m.height(); ++y)
            for (int x = 0; x < m.width(); ++x)
                if (!prev.opaque(x - 1, y) || !prev.opaque(x + 1, y) || !prev.opaque(x, y - 1) ||
                    !prev.opaque(x, y + 1))
                    out.set(x, y, kClear);
    }
    return out;
}

// The shield: square shoulders and a pointed foot, wide enough for the V and the ribbon.
Canvas shieldMask() {
    const int w = 24, h = 27, waist = 13;
    Canvas m(w, h);
    for (int y = 0; y < h; ++y) {
        const double t = y < waist ? 0 : double(y - waist + 1) / (h - waist);
        const double half = w / 2.0 * (1 - t * t);
        for (int x = 0; x < w; ++x)
            if (std::abs(x + 0.5 - w / 2.0) <= half + 0.01) m.set(x, y, pal::kWhite);
    }
    // clipped top corners
    m.set(0, 0, kClear);
    m.set(w - 1, 0, kClear);
    return m;
}

// The V, cut in steps of two rows so its diagonals stay clean when enlarged.
Canvas letterV() {
    static const char* rows[14] = {
        "####........####",  //
        "####........####",  //
        ".####......####.",  //
        ".####......####.",  //
        "..####....####..",  //
        "..####....####..",  //
        "...####..####...",  //
        "...####..####...",  //
        "....########....",  //
        "....########....",  //
        ".....######.....",  //
        ".....######.....",  //
        "......####......",  //
        "......####......",  //
    };
    const Canvas mask = maskOf(rows, 14);
    Canvas body(mask.width(), mask.height());
    paintPart(body, mask, {{255, 238, 150}, pal::kGold, pal::kGoldDark});
    Canvas out(mask.width() + 3, mask.height() + 3);
    // a drop shadow down and right, as the title lettering has
    Canvas shadow(out.width(), out.height());
    shadow.blitTinted(mask, 2, 2, pal::kOutline);
    out.blit(shadow, 0, 0);
    Canvas lit(out.width(), out.height());
    lit.blit(body, 1, 1);
    lit.outline(pal::kOutline);
    out.blit(lit, 0, 0);
    return out;
}

// The title's wine ribbon with the four capsule shapes, as the game draws them.
Canvas ribbon() {
    const int gem = 5, step = gem + 1;
    const int w = step * 3 + gem + 2 + 4, h = gem + 6;
    Canvas c(w, h);
    c.roundRect(0, 0, w, h, 2, pal::kOutline);
    c.roundRect(1, 1, w - 2, h - 2, 2, pal::kWine);
    c.hline(2, w - 3, 1, Color{200, 90, 110});
    c.hline(2, w - 3, h - 2, pal::kPlum);
    const int x0 = (w - (step * 3 + gem + 2)) / 2;
    for (int i = 0; i < 4; ++i) c.blit(shapeGem(i, gem), x0 + i * step, (h - gem - 2) / 2);
    return c;
}

// The emblem on a clear canvas: the steel-rimmed shield, the gold V on its field and the ribbon
// across its foot.
Canvas emblem() {
    const Canvas shield = shieldMask();
    const Canvas rib = ribbon();
    const int w = std::max(shield.width() + 2, rib.width()), h = shield.height() + 2;
    Canvas c(w, h);
    const int sx = (w - shield.width()) / 2, sy = 1;
    Canvas rim(shield.width(), shield.height());
    paintPart(rim, shield, {pal::kSteelLight, pal::kSteel, pal::kSlateLight});
    Canvas field(shield.width(), shield.height());
    paintPart(field, eroded(shield, 2), {{176, 70, 92}, pal::kWine, pal::kPlum});
    rim.blit(field, 0, 0);
    Canvas body(w, h);
    body.blit(rim, sx, sy);
    body.outline(pal::kOutline);
    c.blit(body, 0, 0);
    const Canvas v = letterV();
    c.blit(v, sx + (shield.width() - v.width() + 2) / 2, sy + 3);
    c.blit(rib, (w - rib.width()) / 2, sy + 16);
    return c;
}

// An icon of `size` pixels: the background edge to edge with the emblem centred, `scale` pixels
// per art pixel.
Canvas icon(const Canvas& art, int scale, int size) {
    const int n = (size + scale - 1) / scale + 2;
    Canvas grid(n, n, kBackground);
    grid.blit(art, (n - art.width()) / 2, (n - art.height()) / 2);
    const Canvas big = grid.scaled(scale);
    const int off = (big.width() - size) / 2;
    return big.cropped({off, off, size, size});
}

// The largest scale at which every opaque pixel of the art, centred in a square of `size`, lies
// within the maskable safe circle (40% of the size around the centre).
int safeScale(const Canvas& art, int size) {
    const double r = 0.4 * size;
    for (int s = size / art.width(); s > 0; --s) {
        bool inside = true;
        for (int y = 0; y < art.height() && inside; ++y)
            for (int x = 0; x < art.width() && inside; ++x) {
                if (!art.opaque(x, y)) continue;
                // the pixel's corner farthest from the centre
                const double dx = std::max(std::abs((x - art.width() / 2.0) * s),
                                           std::abs((x + 1 - art.width() / 2.0) * s));
                const double dy = std::max(std::abs((y - art.height() / 2.0) * s),
                                           std::abs((y + 1 - art.height() / 2.0) * s));
                inside = dx * dx + dy * dy <= r * r;
            }
        if (inside) return s;
    }
    throw std::logic_error("the emblem does not fit the maskable safe circle");
}

}  // namespace

void makeWebIcons(AssetSet& out) {
    const Canvas art = emblem();
    out.addPicture("web/icon-192.png", "web", icon(art, 192 / kGrid, 192), 1);
    out.addPicture("web/icon-512.png", "web", icon(art, 512 / kGrid, 512), 1);
    out.addPicture("web/icon-maskable-512.png", "web", icon(art, safeScale(art, 512), 512), 1);
}

}  // namespace assetgen
