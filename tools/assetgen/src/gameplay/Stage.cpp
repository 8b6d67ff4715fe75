/*
 * Paints the sky, three kinds of ground, the shaft walls and a puff of dust. Pictures are built
 * from back to front by overwriting pixels, so the order of the steps decides what stays visible.
 * Variation comes from hashNoise and from generators with fixed seeds, which makes the output
 * repeatable. The sky and ground are strips kTileW wide that get laid side by side, so shapes that
 * may cross an edge go through wrap. Walls are drawn once for the right side and mirrored for the
 * left.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "Gameplay.h"
#include "core/Palette.h"
#include "core/Rng.h"
#include "core/Shade.h"

namespace assetgen {
namespace {

constexpr int kTileW = 160;  // 640 units: three tiles cover any strip position
constexpr int kSkyH = 284;
// The surface is row 2, because 82 - 80 = 2; rows 0 and 1 hold only tufts and grains that stick
// up.
constexpr int kGroundH = 82;  // the surface is 80 pixels up: the soldier stands at y 320
constexpr int kWallW = 80, kWallH = 69;

// Brings any column into 0 to 159. The remainder of a negative number is negative in C++, hence
// the second step: -1 becomes 159.
int wrap(int x) {
    return ((x % kTileW) + kTileW) % kTileW;
}

// 2 × 2 ordered dither threshold
double bayer(int x, int y) {
    static const double m[2][2] = {{0.125, 0.625}, {0.875, 0.375}};
    return m[y & 1][x & 1];
}

Color skyBand(double t, int x, int y) {
    static const Color bands[] = {{22, 18, 44},   {34, 26, 66},   {56, 34, 88},
                                  {88, 42, 100},  {128, 54, 104}, {176, 72, 98},
                                  {220, 104, 88}, {244, 150, 92}, {252, 204, 120}};
    const int n = static_cast<int>(std::size(bands));
    // Nine colours make eight steps. The clamp sends everything below the horizon to the last one.
    const double f = std::clamp(t, 0.0, 0.999) * (n - 1);
    const int i = static_cast<int>(f);
    const double frac = f - i;
    // The fraction decides how many pixels of each 2 × 2 cell take the next colour. At t = 0.55, f
    // is 4.4, and 0.4 beats two of the four thresholds (0.1625 and 0.3875), so half the cell shows
    // band 5 and half band 4.
    return frac > bayer(x, y) * 0.9 + 0.05 ? bands[std::min(i + 1, n - 1)] : bands[i];
}

// Ruin skyline height at column x (periodic over the tile).
int farSkyline(int x) {
    // Both waves make whole cycles over the tile, two and five, so the height at x = -1 equals
    // that at x = 159. The ruins loop relies on this when it looks at its left neighbour.
    const double base =
        9 + 4 * std::sin(2 * M_PI * x * 2 / kTileW) + 3 * std::sin(2 * M_PI * x * 5 / kTileW + 1);
    // Towers are decided per block of seven columns, so a whole block rises together. A value of
    // 0.7 adds 6 + 11.2, cut to 17 pixels; 0.62 or less adds nothing.
    const int block = wrap(x) / 7;
    const double tower = hashNoise(block, 3, 41);
    int h = static_cast<int>(base);
    if (tower > 0.62) h += static_cast<int>(6 + tower * 16);
    // broken tops: notches
    if (tower > 0.62 && hashNoise(wrap(x), 1, 42) > 0.7) h -= 2;
    return h;
}

Canvas background() {
    Canvas c(kTileW, kSkyH);
    // The sky gradient ends at this row, and the far ruins measure their height upwards from it.
    const int horizon = 190;
    for (int y = 0; y < kSkyH; ++y)
        for (int x = 0; x < kTileW; ++x) c.set(x, y, skyBand(double(y) / horizon, x, y));
    // stars in the dark upper sky
    for (int i = 0; i < 46; ++i) {
        const int x = static_cast<int>(hashNoise(i, 0, 51) * kTileW);
        const int y = static_cast<int>(hashNoise(i, 1, 51) * 90);
        c.set(x, y, i % 5 == 0 ? pal::kWhite : Color{200, 190, 230});
        // Every ninth star gets a dim pixel on both sides; those two are wrapped because the star
        // may lie in the first or last column.
        if (i % 9 == 0) {
            c.set(wrap(x + 1), y, Color{150, 140, 200});
            c.set(wrap(x - 1), y, Color{150, 140, 200});
        }
    }
    // setting sun with cut bands
    const double sx = 104, sy = 172, sr = 22;
    // The sun spans x = 82 to 126, well inside the tile, so it needs no wrapping.
    for (int y = 0; y < kSkyH; ++y)
        for (int x = 0; x < kTileW; ++x) {
            const double d = std::hypot(x + 0.5 - sx, y + 0.5 - sy);
            if (d > sr) continue;
            const double t = (y - (sy - sr)) / (2 * sr);
            // Skipped rows let the sky show through, and the gaps widen downwards. Counted from
            // the centre row, rows 5 and 6 are skipped and 7 to 9 drawn, then 10 to 12 are skipped
            // and 13 and 14 drawn.
            if (y > sy - 4 && ((y - static_cast<int>(sy)) % 5 < 1 + (y - static_cast<int>(sy)) / 6)) continue;
            c.set(x, y,
                  t < 0.35 ? Color{255, 242, 170} : (t < 0.6 ? Color{255, 214, 120} : Color{252, 170, 96}));
        }
    // long clouds
    for (int k = 0; k < 5; ++k) {
        const int cy = 110 + k * 13;
        const int cx = static_cast<int>(hashNoise(k, 2, 52) * kTileW);
        const int len = 26 + static_cast<int>(hashNoise(k, 3, 52) * 34);
        // The two highest clouds get the dusky colours and the three nearer the horizon the warm
        // ones.
        const Color body = k < 2 ? Color{96, 50, 108} : Color{170, 78, 104};
        const Color lit = k < 2 ? Color{140, 70, 120} : Color{232, 124, 112};
        for (int i = 0; i < len; ++i) {
            const int x = wrap(cx + i);
            c.set(x, cy, lit);
            c.set(x, cy + 1, body);
            // The lower row is inset at both ends and the top row covers only part of the left
            // half, so the cloud tapers instead of looking like a bar.
            if (i > 3 && i < len - 5) c.set(x, cy + 2, body);
            if (i > 8 && i < len / 2) c.set(x, cy - 1, lit);
        }
    }
    // far ruins
    const Color farBody{70, 36, 82}, farLit{120, 58, 104};
    for (int x = 0; x < kTileW; ++x) {
        const int h = farSkyline(x);
        // The fill runs to the bottom of the picture; the nearer layers cover it later.
        for (int y = horizon - h; y < kSkyH; ++y) c.set(x, y, farBody);
        // Lights the part of a left-facing wall that stands above its neighbour. With heights 20
        // and 12 that is rows 170 to 177.
        if (farSkyline(x - 1) < h) c.vline(x, horizon - h, horizon - farSkyline(x - 1) - 1, farLit);
        c.set(x, horizon - h, farLit);
        // dim windows in the towers
        if (h > 18)
            for (int y = horizon - h + 3; y < horizon - 4; y += 4)
                if (hashNoise(x / 2, y, 53) > 0.8 && x % 2 == 0) c.set(x, y, Color{240, 160, 90});
    }
    // near ruins: broken arches and columns, dark against the glow
    const Color nearBody{40, 24, 52}, nearLit{150, 70, 96};
    // Fills from top to the bottom of the picture, then lights the left edge and the top row. It
    // must follow the far ruins to stand in front of them.
    auto column = [&](int x0, int w, int top) {
        for (int x = x0; x < x0 + w; ++x)
            for (int y = top; y < kSkyH; ++y) c.set(wrap(x), y, nearBody);
        c.vline(wrap(x0), top, kSkyH - 1, nearLit);
        c.hline(x0, x0 + w - 1, top, nearLit);
        for (int x = x0; x < x0 + w; ++x) c.set(wrap(x), top, nearLit);
    };
    column(14, 7, 150);
    column(40, 6, 166);
    column(96, 8, 142);
    column(136, 6, 160);
    // an arch between the first two columns
    for (int x = 21; x < 40; ++x) {
        const double t = (x - 30.5) / 9.5;
        // A parabola with its crown at row 152 in the middle, dropping to 162 at x = 21. The stone
        // is five rows thick, from y - 4 to y.
        const int y = static_cast<int>(152 + 10 * t * t);
        for (int yy = y - 4; yy <= y; ++yy) c.set(wrap(x), yy, nearBody);
        c.set(wrap(x), y - 4, nearLit);
    }
    // rubble line where the ground strip begins
    for (int x = 0; x < kTileW; ++x) {
        // Heights of 6 or more in steps three columns wide. Row 204 is 80 rows above the bottom of
        // the picture, the same height as the ground surface.
        const int h = 6 + static_cast<int>(4 * hashNoise(wrap(x) / 3, 9, 54));
        for (int y = 204 - h; y < kSkyH; ++y) c.set(x, y, nearBody);
        c.set(x, 204 - h, Color{96, 46, 80});
    }
    return c;
}

Canvas ground(int kind) {
    Canvas g(kTileW, kGroundH);
    // Each kind has its own seed. The stones and rocks draw from this generator in sequence, so an
    // extra draw moves all those after it.
    Rng rng(70 + kind);
    if (kind == 0) {
        // grassy earth over layered soil
        for (int y = 2; y < kGroundH; ++y)
            for (int x = 0; x < kTileW; ++x) {
                const double n = hashNoise(x, y, 61);
                // Soil darkens in three layers, with limits at rows 8 and 30.
                Color c = y < 8 ? Color{120, 78, 52} : (y < 30 ? Color{96, 62, 44} : Color{72, 46, 38});
                if (n > 0.9) c = darker(c, 0.25);
                // A pale stratum every 17 rows, moved by up to a few rows per group of nine
                // columns so that it looks broken.
                if ((y + static_cast<int>(hashNoise(x / 9, 0, 62) * 3)) % 17 == 0) c = Color{136, 92, 60};
                g.set(x, y, c);
            }
        for (int x = 0; x < kTileW; ++x) {
            // Grass reaches at least three rows down, with a depth shared by two columns, and a
            // dark pine pixel closes it below.
            const int d = 3 + static_cast<int>(hashNoise(x / 2, 1, 63) * 3);
            for (int y = 2; y < 2 + d; ++y) g.set(x, y, y == 2 ? pal::kLime : pal::kGrass);
            g.set(x, 2 + d, pal::kPine);
            if (hashNoise(x, 2, 64) > 0.72) g.set(x, 1, pal::kGrass);
            if (hashNoise(x, 3, 64) > 0.9) {
                g.set(x, 0, pal::kLime);
                g.set(x, 1, pal::kLime);
            }
        }
        // stones
        for (int i = 0; i < 14; ++i) {
            // The lowest start is row 76 and a stone is at most three rows high, so it ends by row
            // 78, inside the strip.
            const int x = rng.range(0, kTileW - 1), y = rng.range(14, kGroundH - 6);
            const int w = rng.range(3, 6), h = rng.range(2, 3);
            for (int yy = 0; yy < h; ++yy)
                for (int xx = 0; xx < w; ++xx) {
                    const Color c =
                        yy == 0 ? pal::kSteel : (yy == h - 1 ? pal::kStone : Color{138, 130, 134});
                    g.set(wrap(x + xx), y + yy, c);
                }
            g.set(wrap(x + w), y + h - 1, pal::kOutline);
        }
    } else if (kind == 1) {
        // wind-swept sand with buried stones
        for (int y = 2; y < kGroundH; ++y)
            for (int x = 0; x < kTileW; ++x) {
                // Four whole waves fit the tile, so the ripples meet at its edges; the y term
                // slants them.
                const double ripple = std::sin(2 * M_PI * (x * 4.0 / kTileW) + y * 0.9);
                Color c = y < 10 ? pal::kSand : (y < 40 ? Color{208, 150, 92} : Color{172, 112, 74});
                if (ripple > 0.82 && y > 3) c = lighter(c, 0.25);
                if (ripple < -0.9) c = darker(c, 0.12);
                if (hashNoise(x, y, 65) > 0.95) c = darker(c, 0.2);
                g.set(x, y, c);
            }
        for (int x = 0; x < kTileW; ++x) {
            g.set(x, 2, Color{252, 224, 160});
            if (hashNoise(x / 4, 4, 66) > 0.8) g.set(x, 1, pal::kSand);
        }
        for (int i = 0; i < 9; ++i) {
            const int x = rng.range(0, kTileW - 1), y = rng.range(12, kGroundH - 8);
            Canvas rock(8, 6);
            rock.ellipse(4, 3, 3.6, 2.4, pal::kStone);
            Canvas shaded(8, 6);
            paintPart(shaded, rock, {{176, 162, 150}, {130, 114, 108}, {92, 78, 80}});
            for (int yy = 0; yy < 6; ++yy)
                for (int xx = 0; xx < 8; ++xx)
                    if (shaded.opaque(xx, yy)) g.set(wrap(x + xx), y + yy, shaded.at(xx, yy));
        }
        // a bleached bone
        for (int i = 0; i < 6; ++i) g.set(wrap(120 + i), 20, pal::kWhite);
        g.set(119, 19, pal::kWhite);
        g.set(119, 21, pal::kWhite);
        g.set(126, 19, pal::kWhite);
        g.set(126, 21, pal::kWhite);
    } else {
        // steel deck over a service duct
        for (int y = 2; y < kGroundH; ++y)
            for (int x = 0; x < kTileW; ++x) {
                // Deck panels are 20 wide, eight to a tile, and the deck's 16 rows hold exactly
                // one row of them.
                const int lx = x % 20, ly = (y - 2) % 16;
                Color c = y < 18 ? pal::kSlateLight : pal::kSlateDark;
                if (y < 18) {
                    if (ly == 0) c = pal::kSteel;
                    // These tests run in order and a later one wins: the seam overrides the lit
                    // top, the lit left edge overrides the seam, and the corner bolts come last.
                    if (lx == 19 || ly == 15) c = pal::kSlate;
                    if (lx == 0) c = pal::kSteel;
                    if ((lx == 2 || lx == 17) && (ly == 2 || ly == 13)) c = pal::kSteelLight;
                } else {
                    c = ((x + y) / 4) % 2 ? pal::kSlateDark : Color{34, 40, 56};
                    // Under the deck, rows 18 to 23 carry a diagonal hazard stripe and row 24 a
                    // dark line; the plain duct pattern shows only below them.
                    if (y < 24) c = ((x + y) / 3) % 2 ? pal::kGold : pal::kInk;
                    if (y == 24) c = pal::kOutline;
                }
                g.set(x, y, c);
            }
        // pipes in the duct
        for (int x = 0; x < kTileW; ++x) {
            g.set(x, 40, pal::kSteelLight);
            g.set(x, 41, pal::kSteel);
            g.set(x, 42, pal::kSteel);
            g.set(x, 43, pal::kSlate);
            g.set(x, 52, Color{200, 110, 70});
            g.set(x, 53, pal::kRust);
            g.set(x, 54, Color{130, 60, 44});
            if (x % 40 == 10) g.rect(x, 39, 3, 6, pal::kSlateLight);
            if (x % 40 == 30) g.rect(x, 51, 3, 5, Color{150, 70, 50});
        }
        // Repaints the surface as one bright line, which also covers the tops of the panel seams.
        for (int x = 0; x < kTileW; ++x) g.set(x, 2, pal::kSteelLight);
    }
    // a dark line under the surface line keeps every terrain readable against the sky
    for (int x = 0; x < kTileW; ++x)
        for (int y = 0; y < 2; ++y)
            if (g.opaque(x, y) && !g.opaque(x, y - 1)) g.set(x, y, g.at(x, y));
    return g;
}

// One wall piece with its shaft side at x = 0 (the right-hand wall); left pieces are mirrored.
Canvas wallPiece(int level, int variant) {
    Canvas w(kWallW, kWallH);
    // The courses must add up to kWallH: 3 × 12 + 3 × 11 = 69.
    const int rowH[6] = {12, 11, 12, 11, 12, 11};
    const Color stone{112, 98, 112}, stoneLit{150, 136, 146}, stoneDark{76, 64, 84}, mortar{46, 38, 58};
    int y0 = 0;
    for (int r = 0; r < 6; ++r) {
        const int h = rowH[r];
        // Every other course slides by half an 18 pixel brick, and level changes which courses
        // those are.
        const int off = ((r + level) % 2) * 9;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = 0; x < kWallW; ++x) {
                const int lx = (x + off) % 18;
                const int ly = y - y0;
                Color c = stone;
                // Names the whole brick, so its tone is even; level and variant are mixed in so
                // that pieces differ.
                const int brick = (x + off) / 18 + r * 5 + level * 31 + variant * 7;
                const double tone = hashNoise(brick, r, 81 + variant);
                if (tone > 0.7) c = Color{124, 110, 122};
                if (tone < 0.2) c = Color{98, 86, 102};
                // Light on the top and left, dark on the bottom and right, mortar in the
                // lower-right corner. These follow the tone so that the relief stays visible on
                // every brick.
                if (ly == 0 || lx == 0) c = stoneLit;
                if (ly == h - 1 || lx == 17) c = stoneDark;
                if (ly == h - 1 && lx == 17) c = mortar;
                if (hashNoise(x, y, 82 + variant) > 0.93) c = stoneDark;
                // depth: the far side fades into the dusk
                if (x > 56 && hashNoise(x, y, 83) < (x - 56) / 40.0) c = darker(c, 0.25);
                w.set(x, y, c);
            }
        y0 += h;
    }
    // variant details
    Rng rng(90 + level * 10 + variant);
    if (variant == 0) {
        // a lit slit window
        const int wx = 34 + level * 4, wy = 18;
        // The dark frame is one pixel larger than the 4 × 12 pane on each side; the pane then gets
        // a bright top and a darker right half.
        w.rect(wx - 1, wy - 1, 6, 14, pal::kOutline);
        w.rect(wx, wy, 4, 12, Color{255, 196, 96});
        w.rect(wx, wy, 4, 3, Color{255, 236, 160});
        w.rect(wx + 2, wy + 3, 2, 9, Color{232, 140, 70});
        w.hline(wx - 2, wx + 5, wy + 13, stoneLit);
    } else {
        // cracks and a rusty pipe
        for (int k = 0; k < 3; ++k) {
            int x = rng.range(16, 60), y = rng.range(4, kWallH - 10);
            for (int s = 0; s < 12; ++s) {
                w.set(x, y, mortar);
                x += rng.range(-1, 1);
                ++y;
                // The left limit of 8 keeps cracks clear of the steel column and its shadow at x =
                // 0 to 7.
                x = std::clamp(x, 8, kWallW - 1);
                // A crack can start at row 59 and take twelve steps, so it has to stop at the
                // bottom edge.
                if (y >= kWallH) break;
            }
        }
        // Drawn after the cracks, so the pipe runs in front of them.
        for (int y = 0; y < kWallH; ++y) {
            w.set(26, y, Color{200, 110, 70});
            w.set(27, y, pal::kRust);
            w.set(28, y, Color{120, 56, 44});
            w.set(29, y, pal::kOutline);
        }
        for (int y = 10; y < kWallH; y += 23) {
            w.rect(25, y, 5, 2, pal::kSteel);
            w.hline(25, 29, y + 2, pal::kSlate);
        }
        // vines
        for (int x = 40; x < 52; ++x) {
            // Each vine column hangs from the top with its own length below 20, and may be empty.
            const int len = static_cast<int>(hashNoise(x, level, 84) * 20);
            for (int y = 0; y < len; ++y) w.set(x, y, (x + y) % 3 ? pal::kPine : pal::kGrass);
        }
    }
    // Only level 0 gets the footing, which replaces the bottom six rows of brick.
    if (level == 0) {
        // heavy footing
        for (int y = kWallH - 6; y < kWallH; ++y)
            for (int x = 0; x < kWallW; ++x) w.set(x, y, y == kWallH - 6 ? stoneLit : stoneDark);
        for (int x = 4; x < kWallW; x += 12) w.vline(x, kWallH - 5, kWallH - 1, mortar);
    }
    // steel column along the shaft
    for (int y = 0; y < kWallH; ++y) {
        // The column goes over all wall details and is the same in every piece, so it runs on
        // unbroken where pieces are stacked.
        w.set(0, y, pal::kOutline);
        w.set(1, y, pal::kSteelLight);
        w.set(2, y, pal::kSteel);
        w.set(3, y, pal::kSteel);
        w.set(4, y, pal::kSlate);
        w.set(5, y, pal::kSlateDark);
        w.set(6, y, pal::kOutline);
        // Darkens the wall beside the column by half, as a contact shadow. It reads the pixel
        // first, so the wall must already be painted.
        w.set(7, y, mix(w.at(7, y), pal::kOutline, 0.5));
    }
    // Rivets start at row 3, just under the cross plate; the last one is at row 67, so its shade
    // at y + 1 still fits.
    for (int y = 3; y < kWallH; y += 8) {
        w.set(2, y, pal::kWhite);
        w.set(3, y + 1, pal::kSlate);
    }
    // cross plate where the pieces meet
    for (int x = 0; x < 10; ++x) {
        // Three rows over the top of the column, drawn last so that the joint covers the column's
        // shading.
        w.set(x, 0, pal::kSteelLight);
        w.set(x, 1, pal::kSteel);
        w.set(x, 2, pal::kSlate);
    }
    return w;
}

Canvas mirroredWall(const Canvas& right) {
    // mirror the geometry but keep the light coming from the top left
    Canvas left = right.flippedH();
    for (int y = 0; y < kWallH; ++y) {
        // The flip carries the highlight from x = 1 to 78 and the shade from x = 4 to 75.
        // Repainting these two puts the bright edge back on the left of the column.
        left.set(kWallW - 2, y, pal::kSteel);
        left.set(kWallW - 5, y, pal::kSteelLight);
    }
    return left;
}

Canvas wallDust() {
    Canvas d(12, 6);
    const Color lit{236, 222, 210, 255}, body{196, 180, 176, 255};
    d.ellipse(4, 3.5, 4, 2.5, body);
    d.ellipse(8.5, 4, 3.5, 2, body);
    // The smaller lit ellipses go over the body and sit higher, so the puff looks lit from above.
    d.ellipse(6, 2.5, 3, 2, lit);
    d.ellipse(3, 3, 1.5, 1, lit);
    return d;
}

}  // namespace

void makeStage(AssetSet& out) {
    out.addArt("GP_Background.png", "stage", background());
    for (int k = 0; k < 3; ++k) out.addArt("GP_Bottom_" + std::to_string(k) + ".png", "stage", ground(k));
    for (int piece = 0; piece < 6; ++piece)
        for (int v = 0; v < 2; ++v) {
            // Two pieces share each level: even numbers are the right wall and odd ones its mirror
            // image. Piece 3 is thus level 1, mirrored. With two variants each, this makes twelve
            // pictures.
            const Canvas right = wallPiece(piece / 2, v);
            const Canvas art = (piece % 2 == 0) ? right : mirroredWall(right);
            out.addArt("GP_Wall_" + std::to_string(piece) + "_" + std::to_string(v) + ".png", "stage", art);
        }
    out.addArt("GP_Wall_EF.png", "stage", wallDust());
}

}  // namespace assetgen
