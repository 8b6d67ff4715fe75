#include <algorithm>
#include <cmath>
#include <iterator>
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

// The shield, topped with the battlements of the Valcrest tower; its foot shows below the ribbon.
Canvas shieldMask() {
    // clang-format off
    static const char* rows[] = {
        "#####....#####....#####",
        "#####....#####....#####",
        "#######################",
        "#######################",
        "#######################",
        "#######################",
        "#######################",
        "#######################",
        "#######################",
        "#######################",
        "#######################",
        "#######################",
        "#######################",
        "#######################",
        "#######################",
        "#######################",
        "#######################",
        ".#####################.",
        ".#####################.",
        "..###################..",
        "..###################..",
        "...#################...",
        "...#################...",
        "....###############....",
        ".....#############.....",
        "......###########......",
        "........#######........",
        "..........###..........",
    };
    // clang-format on
    return maskOf(rows, static_cast<int>(std::size(rows)));
}

// The V, cut in steps of two rows so its diagonals stay clean when enlarged; its tip rests on the
// ribbon.
Canvas letterV() {
    // clang-format off
    static const char* rows[] = {
        "####.......####",
        "####.......####",
        ".####.....####.",
        ".####.....####.",
        "..####...####..",
        "..####...####..",
        "...####.####...",
        "...####.####...",
        "....#######....",
        "....#######....",
        ".....#####.....",
    };
    // clang-format on
    const Canvas mask = maskOf(rows, static_cast<int>(std::size(rows)));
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

// The title's wine ribbon with the four capsule shapes as the game draws them, held tight so
// the shield's foot shows beneath it.
Canvas ribbon() {
    const int gem = 5, step = gem + 1;
    const int row = step * 3 + gem + 2;
    const int w = row + 4, h = gem + 5;
    Canvas c(w, h);
    c.roundRect(0, 0, w, h, 2, pal::kOutline);
    c.roundRect(1, 1, w - 2, h - 2, 2, pal::kWine);
    c.hline(2, w - 3, 1, Color{200, 90, 110});
    c.hline(2, w - 3, h - 2, pal::kPlum);
    for (int i = 0; i < 4; ++i) c.blit(shapeGem(i, gem), (w - row) / 2 + i * step, 2);
    return c;
}

// The emblem on a clear canvas: the steel-rimmed shield, the gold V on its field and the ribbon
// across its foot, below which the shield ends in a steel point.
Canvas emblem() {
    const Canvas shield = shieldMask();
    const Canvas rib = ribbon();
    const int ribbonRow = 15;  // in the shield, just under the V
    const int w = std::max(shield.width() + 2, rib.width()), h = shield.height() + 2;
    const int sx = (w - shield.width()) / 2, sy = 1;
    // the field is the shield between the battlements and the ribbon, two pixels in from its edge
    Canvas wall = shield;
    wall.rect(0, 0, wall.width(), 2, kClear);
    Canvas fieldMask = eroded(wall, 2);
    fieldMask.rect(0, ribbonRow, wall.width(), wall.height(), kClear);
    Canvas body(shield.width(), shield.height());
    paintPart(body, shield, {pal::kSteelLight, pal::kSteel, pal::kSlateLight});
    paintPart(body, fieldMask, {{176, 70, 92}, pal::kWine, pal::kPlum});
    Canvas c(w, h);
    c.blit(body, sx, sy);
    c.outline(pal::kOutline);
    const Canvas v = letterV();
    c.blit(v, sx + (shield.width() - v.width() + 2) / 2, sy + 3);
    c.blit(rib, (w - rib.width()) / 2, sy + ribbonRow);
    return c;
}

// The emblem over a glow two steps lighter than the background, on one pixel grid.
Canvas iconArt() {
    const Canvas crest = emblem();
    const int w = crest.width() + 2, h = crest.height() + 2;
    if (w > kGrid || h > kGrid) throw std::logic_error("the emblem is larger than the icon grid");
    Canvas c(w, h);
    const double r = std::min(w, h) / 2.0 - 0.5;
    c.disc(w / 2.0, h / 2.0, r, mix(kBackground, pal::kSky, 0.16));
    c.disc(w / 2.0, h / 2.0, r - 2, mix(kBackground, pal::kSky, 0.3));
    c.blit(crest, 1, 1);
    return c;
}

// An icon of `size` pixels: the background edge to edge and the art centred on it, every art pixel
// enlarged to a `scale` × `scale` block.
Canvas icon(const Canvas& art, int scale, int size) {
    Canvas c(size, size, kBackground);
    const Canvas big = art.scaled(scale);
    c.blit(big, (size - big.width()) / 2, (size - big.height()) / 2);
    return c;
}

// The largest scale at which every opaque pixel of the art, centred in a square of `size`, lies
// within the maskable safe circle (40% of the size around the centre).
int safeScale(const Canvas& art, int size) {
    const double r = 0.4 * size;
    for (int s = size / std::max(art.width(), art.height()); s > 0; --s) {
        // placed as icon() places it
        const int x0 = (size - art.width() * s) / 2, y0 = (size - art.height() * s) / 2;
        bool inside = true;
        for (int y = 0; y < art.height() && inside; ++y)
            for (int x = 0; x < art.width() && inside; ++x) {
                if (!art.opaque(x, y)) continue;
                // the pixel's corner farthest from the centre
                const double dx =
                    std::max(std::abs(x0 + x * s - size / 2.0), std::abs(x0 + (x + 1) * s - size / 2.0));
                const double dy =
                    std::max(std::abs(y0 + y * s - size / 2.0), std::abs(y0 + (y + 1) * s - size / 2.0));
                inside = dx * dx + dy * dy <= r * r;
            }
        if (inside) return s;
    }
    throw std::logic_error("the icon art does not fit the maskable safe circle");
}

}  // namespace

void makeWebIcons(AssetSet& out) {
    const Canvas art = iconArt();
    out.addPicture("web/icon-192.png", "web", icon(art, 192 / kGrid, 192), 1);
    out.addPicture("web/icon-512.png", "web", icon(art, 512 / kGrid, 512), 1);
    out.addPicture("web/icon-maskable-512.png", "web", icon(art, safeScale(art, 512), 512), 1);
}

// The desktop's icons, for the window and the hicolor theme: the same art, with no square
// behind it, as large as each size holds in whole pixels.
void makeDesktopIcons(AssetSet& out) {
    const Canvas art = iconArt();
    for (const int size : {32, 48, 64, 128, 256, 512}) {
        Canvas c(size, size);
        const Canvas big = art.scaled(std::max(1, size / std::max(art.width(), art.height())));
        c.blit(big, (size - big.width()) / 2, (size - big.height()) / 2);
        out.addPicture("icons/valcrest-" + std::to_string(size) + ".png", "web", c, 1);
    }
}

}  // namespace assetgen
