/*
 * Draws the block pictures, the capsules, the hanging spikes and the sprite sheet of broken
 * pieces. Each block function paints a face on a 44 × 28 canvas, then calls blockRim and socket to
 * finish it. makeBlocks hands every finished block to fragments, cuts each capsule gem into three
 * shards, and gathers all pieces in one frames vector. packAtlas then fills in each frame's place
 * on the sheet, so it has to run before the plist is written from the same vector. The centre and
 * spin of the block pieces go back to the caller, in the same order as the numbers in the frame
 * names.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "ColorShapes.h"
#include "Gameplay.h"
#include "core/Palette.h"
#include "core/Plist.h"
#include "core/Rng.h"
#include "core/Shade.h"

namespace assetgen {
namespace {

// Art pixels; one pixel is 4 units, so 44 × 4 = 176 and 28 × 4 = 112.
constexpr int kBlockW = 44, kBlockH = 28;  // 176 × 112 on screen
constexpr int kSocketX = 22, kSocketY = 15;
constexpr int kGemSize = 8;  // capsule body; 10 × 10 (40 × 40 units) with its outline

// Four shades of one substance. The faces use mid as the base, light and dark for relief, and seam
// for joints and cracks.
struct Material {
    Color light, mid, dark, seam;
};

// The rim every block shares: a light top-left edge, a dark bottom-right edge and the outline.
void blockRim(Canvas& b, const Material& m) {
    // The rim lies one pixel inside the outline, so it paints over whatever the face put there.
    // Face loops therefore start at 2 and stop before kBlockW - 2 and kBlockH - 2.
    for (int x = 1; x < kBlockW - 1; ++x) {
        b.set(x, 1, m.light);
        b.set(x, kBlockH - 2, m.dark);
    }
    // The columns run after the rows and so decide two corners: the bottom-left one turns light
    // and the top-right one dark.
    for (int y = 1; y < kBlockH - 1; ++y) {
        b.set(1, y, m.light);
        b.set(kBlockW - 2, y, m.dark);
    }
    b.frame(0, 0, kBlockW, kBlockH, pal::kOutline);
}

// A 2 × 2 stud with (x, y) as its top-left pixel: hi there, lo diagonally opposite, and an even
// blend on the other two.
void rivet(Canvas& b, int x, int y, Color hi, Color lo) {
    b.set(x, y, hi);
    b.set(x + 1, y + 1, lo);
    b.set(x + 1, y, mix(hi, lo, 0.5));
    b.set(x, y + 1, mix(hi, lo, 0.5));
}

// The recess the capsule sits in, with a steel collar.
void socket(Canvas& b) {
    // The discs are stacked from large to small, so each one leaves only a ring of the one below
    // it visible: outline, then steel collar, then the dark hole.
    b.disc(kSocketX, kSocketY, 6.8, pal::kOutline);
    b.disc(kSocketX, kSocketY, 6.1, pal::kSteel);
    for (int y = 0; y < kBlockH; ++y)
        for (int x = 0; x < kBlockW; ++x) {
            // The collar is found by colour, not by radius, so any pixel of exactly kSteel
            // elsewhere on the block is relit by its angle to the socket as well, such as those in
            // the stone block's brackets.
            if (b.at(x, y) != pal::kSteel) continue;
            // Angle of the pixel centre seen from the socket centre. Since y grows downwards,
            // 0.785 (45 degrees) points to the lower right, where the cosine below reaches 1.
            const double a = std::atan2(y + 0.5 - kSocketY, x + 0.5 - kSocketX);
            // lit from the top left: the far (lower-right) inner rim is bright, the near one dark
            const double l = std::cos(a - 0.785);
            b.set(x, y, l > 0.35 ? pal::kSteelLight : (l < -0.35 ? pal::kSlate : pal::kSteel));
        }
    // This covers the relit steel inside radius 5.1 and leaves a collar about one pixel wide.
    b.disc(kSocketX, kSocketY, 5.1, pal::kInk);
    // Shifted half a pixel right and down, so more of the ink ring shows at the upper left, like a
    // shadow under the near rim.
    b.disc(kSocketX + 0.5, kSocketY + 0.5, 3.9, pal::kOutline);
}

// Brick courses of six rows, five of brick and one of seam. The 24 face rows hold exactly four
// courses.
Canvas stoneBlock() {
    const Material m{{176, 168, 170}, {134, 126, 132}, {88, 80, 92}, {62, 56, 70}};
    Canvas b(kBlockW, kBlockH, m.mid);
    for (int y = 2; y < kBlockH - 2; ++y) {
        const int row = (y - 2) / 6;
        for (int x = 2; x < kBlockW - 2; ++x) {
            // Odd courses slide by 5, half of the 10 pixel brick pitch. Vertical seams fall at x =
            // 10, 20, 30, 40 in even courses and at 5, 15, 25, 35 in odd ones.
            const int off = (row % 2) * 5;
            const bool seamH = (y - 2) % 6 == 5;
            const bool seamV = (x + off) % 10 == 0;
            if (seamH || seamV) {
                b.set(x, y, m.seam);
                continue;
            }
            // A number for the whole brick. The first term stays within 0 to 4, so a step of 7 per
            // course keeps the numbers distinct. For x = 27, y = 9: row 1, off 5, 32 / 10 + 7 =
            // 10.
            const int brick = (x + off) / 10 + row * 7;
            // Half of the tone is shared by the whole brick and half varies per pixel, so bricks
            // differ from each other and still look grainy.
            const double n = hashNoise(brick, row, 11) * 0.5 + hashNoise(x, y, 12) * 0.5;
            Color c = n > 0.72 ? m.light : (n < 0.25 ? m.dark : m.mid);
            // top edge of each brick catches the light
            if ((y - 2) % 6 == 0) c = mix(c, m.light, 0.6);
            b.set(x, y, c);
        }
    }
    // steel corner brackets
    const Color s1 = pal::kSteelLight, s2 = pal::kSlate;
    // The brackets sit flush against the rim: 44 - 7 = 37, so five pixels cover 37 to 41 and the
    // rim column is 42.
    for (auto [cx, cy] : {std::pair{2, 2}, {kBlockW - 7, 2}, {2, kBlockH - 7}, {kBlockW - 7, kBlockH - 7}}) {
        b.rect(cx, cy, 5, 5, pal::kSteel);
        b.frame(cx, cy, 5, 5, s2);
        rivet(b, cx + 1, cy + 1, s1, s2);
    }
    blockRim(b, m);
    socket(b);
    return b;
}

Canvas crateBlock() {
    const Material m{{196, 208, 222}, {140, 156, 178}, {84, 98, 122}, {58, 66, 88}};
    Canvas b(kBlockW, kBlockH, m.mid);
    // three horizontal plates with rivet rows
    for (int y = 2; y < kBlockH - 2; ++y)
        for (int x = 2; x < kBlockW - 2; ++x) {
            // The 24 face rows split into three plates of eight; ly is the row within the plate,
            // with 0 lit, 6 in shade and 7 as the seam.
            const int band = (y - 2) / 8;
            const int ly = (y - 2) % 8;
            Color c = ly == 0 ? m.light : (ly == 7 ? m.seam : m.mid);
            if (ly == 6) c = m.dark;
            // Only the first six rows of the last plate are striped, so its shade and seam rows
            // stay. Adding ly to x shifts the stripes one pixel per row, which makes them
            // diagonal.
            if (band == 2 && ly < 6) {
                // hazard band along the bottom plate
                const bool stripe = ((x + ly) / 3) % 2 == 0;
                c = stripe ? pal::kGold : pal::kInk;
                if (ly == 0) c = stripe ? lighter(pal::kGold, 0.4) : pal::kSlateDark;
            }
            b.set(x, y, c);
        }
    // Rivets go on the upper two plates only, starting in the second row of each (y = 3 and y =
    // 11).
    for (int x = 4; x < kBlockW - 4; x += 6) {
        rivet(b, x, 3, m.light, m.dark);
        rivet(b, x, 11, m.light, m.dark);
    }
    // vertical seams
    b.vline(12, 2, 17, m.seam);
    // Both seams end at row 17, the last row above the hazard band.
    b.vline(31, 2, 17, m.seam);
    blockRim(b, m);
    socket(b);
    return b;
}

Canvas rockBlock() {
    const Material m{{150, 132, 120}, {108, 92, 88}, {70, 58, 62}, {44, 36, 46}};
    Canvas b(kBlockW, kBlockH, m.mid);
    for (int y = 2; y < kBlockH - 2; ++y)
        for (int x = 2; x < kBlockW - 2; ++x) {
            // Coarse noise in 3 × 2 cells gives the lumps, and weaker per-pixel noise roughens
            // them.
            const double n = hashNoise(x / 3, y / 2, 21) * 0.6 + hashNoise(x, y, 22) * 0.4;
            // light from the top left across the face
            const double l = n + 0.25 - (x + y) / 140.0;
            // The light term runs from about +0.22 at (2, 2) to -0.22 at (41, 25). The same n of
            // 0.5 thus gives 0.72, light, in one corner and 0.28, dark, in the other.
            b.set(x, y, l > 0.68 ? m.light : (l < 0.3 ? m.dark : m.mid));
        }
    // cracks: short random walks
    Rng rng(33);
    // The generator has a fixed seed, so every run draws the same cracks. Adding or reordering
    // draws here changes all the cracks that follow.
    for (int k = 0; k < 5; ++k) {
        int x = rng.range(3, kBlockW - 4), y = rng.range(3, kBlockH - 4);
        for (int s = 0; s < 9; ++s) {
            b.set(x, y, m.seam);
            b.set(x + 1, y, m.light);
            x += rng.range(-1, 1);
            // y always moves by one, up or down, while x may stay, so a crack never stands still
            // unless the clamp holds it.
            y += rng.range(0, 1) ? 1 : -1;
            // x stops at 41, so the light pixel at x + 1 reaches column 42 at most. That is the
            // rim column, which blockRim repaints later.
            x = std::clamp(x, 2, kBlockW - 3);
            y = std::clamp(y, 2, kBlockH - 3);
        }
    }
    // moss along the top
    for (int x = 2; x < kBlockW - 2; ++x) {
        // One noise value is tested against rising limits, so a deeper moss pixel always has moss
        // above it.
        const double n = hashNoise(x, 0, 23);
        b.set(x, 2, n > 0.3 ? pal::kGrass : m.light);
        if (n > 0.55) b.set(x, 3, pal::kPine);
        if (n > 0.85) b.set(x, 4, pal::kPine);
    }
    blockRim(b, m);
    // Moss on the rim row has to come after blockRim, which would otherwise paint the row light
    // again.
    for (int x = 1; x < kBlockW - 1; ++x)
        if (hashNoise(x, 1, 24) > 0.4) b.set(x, 1, pal::kLime);
    socket(b);
    return b;
}

Canvas vaultBlock() {
    const Material m{{226, 150, 96}, {176, 98, 62}, {118, 60, 46}, {72, 38, 40}};
    Canvas b(kBlockW, kBlockH, m.mid);
    for (int y = 2; y < kBlockH - 2; ++y)
        for (int x = 2; x < kBlockW - 2; ++x) {
            // Vertical ribs eight pixels wide; the 40 face columns hold exactly five of them.
            const int lx = (x - 2) % 8;
            Color c = lx == 0 ? m.light : (lx == 7 ? m.dark : m.mid);
            // Dividing y by 3 makes the sheen in the middle of a rib come and go in runs of rows
            // instead of single dots.
            if (lx == 3 && hashNoise(x, y / 3, 31) > 0.5) c = mix(m.mid, m.light, 0.4);
            // patina blotches
            if (hashNoise(x / 2, y / 2, 32) > 0.86) c = Color{88, 150, 130};
            b.set(x, y, c);
        }
    // bolted bands top and bottom
    for (int x = 2; x < kBlockW - 2; ++x) {
        // The bands replace the ribs in the two top and two bottom face rows, so they must follow
        // the face loop.
        b.set(x, 2, pal::kGold);
        b.set(x, 3, pal::kGoldDark);
        b.set(x, kBlockH - 4, pal::kGoldDark);
        b.set(x, kBlockH - 3, m.seam);
    }
    for (int x = 4; x < kBlockW - 4; x += 5) {
        b.set(x, 2, pal::kWhite);
        b.set(x, kBlockH - 4, pal::kGold);
    }
    blockRim(b, m);
    socket(b);
    return b;
}

// 0 to 2 choose the first three pictures; 3 and any other number give the vault.
Canvas blockPicture(int n) {
    switch (n) {
        case 0:
            return stoneBlock();
        case 1:
            return crateBlock();
        case 2:
            return rockBlock();
        default:
            return vaultBlock();
    }
}

Canvas spikes() {
    Canvas s(kBlockW, 7);
    Canvas tips(kBlockW, 7);
    // Eleven teeth at a pitch of 4 fill the 44 pixels exactly, so spikes on neighbouring blocks
    // continue the same rhythm.
    for (int i = 0; i < 11; ++i) {
        const double x0 = i * 4.0;
        tips.polygon({{x0 + 0.2, 1}, {x0 + 3.8, 1}, {x0 + 2, 6.2}}, pal::kSteel);
    }
    paintPart(s, tips, {pal::kSteelLight, pal::kSteel, pal::kSlate});
    // the bar the spikes hang from
    s.hline(0, kBlockW - 1, 0, pal::kSlateDark);
    // The bar is painted after the teeth and covers their flat tops, so they seem to grow out of
    // it.
    s.hline(1, kBlockW - 2, 1, pal::kSlate);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < kBlockW; ++x)
            if (!s.opaque(x, y) && (s.opaque(x, y - 1) || s.opaque(x - 1, y) || s.opaque(x + 1, y)) && y > 1)
                s.set(x, y, pal::kOutline);
    return s;
}

// Splits the block into irregular fragments (nearest of a few seeds, with jagged edges).
std::vector<Canvas> fragments(const Canvas& block, int seed, std::vector<Rect>& rects) {
    // The cuts depend only on the seed argument, so a given block breaks the same way on every
    // run.
    Rng rng(static_cast<std::uint64_t>(seed) * 7919 + 5);
    std::vector<PointF> seeds;
    // One seed falls in each 11 × 14 cell, between 0.2 and 0.8 of its width and height. The first
    // one thus has x from 2.2 to 8.8. Neighbours stay at least 4.4 pixels apart, so each seed owns
    // at least the pixel it lies in.
    const int cols = 4, rows = 2;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            seeds.push_back({(c + 0.2 + rng.unit() * 0.6) * kBlockW / cols,
                             (r + 0.2 + rng.unit() * 0.6) * kBlockH / rows});
    // Index of the owning seed per pixel, row by row. Each pixel has exactly one owner, so the
    // pieces cover the block without overlapping.
    std::vector<int> owner(kBlockW * kBlockH);
    for (int y = 0; y < kBlockH; ++y)
        for (int x = 0; x < kBlockW; ++x) {
            double best = 1e9;
            int who = 0;
            for (size_t i = 0; i < seeds.size(); ++i) {
                // Vertical distance counts 1.3 times, which makes the pieces wider than they are
                // tall.
                const double dx = x + 0.5 - seeds[i].x, dy = (y + 0.5 - seeds[i].y) * 1.3;
                const double d = dx * dx + dy * dy + hashNoise(x, y, seed + 90) * 9.0;
                // The strict comparison gives a tie to the seed with the lower index.
                if (d < best) {
                    best = d;
                    who = static_cast<int>(i);
                }
            }
            owner[y * kBlockW + x] = who;
        }
    std::vector<Canvas> pieces;
    rects.clear();
    for (size_t i = 0; i < seeds.size(); ++i) {
        Canvas cell(kBlockW, kBlockH);
        for (int y = 0; y < kBlockH; ++y)
            for (int x = 0; x < kBlockW; ++x)
                if (owner[y * kBlockW + x] == static_cast<int>(i)) {
                    Color c = block.at(x, y);
                    // a dark edge where the piece broke off
                    const bool cut = [&] {
                        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                            const int nx = x + dx, ny = y + dy;
                            // The block's own border is not a break, so neighbours outside the
                            // canvas are skipped.
                            if (nx < 0 || ny < 0 || nx >= kBlockW || ny >= kBlockH) continue;
                            if (owner[ny * kBlockW + nx] != static_cast<int>(i)) return true;
                        }
                        return false;
                    }();
                    if (cut) c = mix(c, pal::kOutline, 0.7);
                    cell.set(x, y, c);
                }
        // rects[i] keeps where pieces[i] sat in the block. Once the piece is cropped, that
        // rectangle is the only record of its position.
        const Rect r = cell.opaqueBounds();
        rects.push_back(r);
        pieces.push_back(cell.cropped(r));
    }
    return pieces;
}

// A named picture waiting for the sheet. The rectangle at stays empty until packAtlas sets it.
struct AtlasFrame {
    std::string name;
    Canvas pixels;
    Rect at;
};

// Shelf packing, tallest first, one transparent pixel between frames.
Canvas packAtlas(std::vector<AtlasFrame>& frames, int width) {
    // Indices are sorted instead of the frames, so callers keep their own order; the stable sort
    // keeps equal heights in that order and the layout repeatable.
    std::vector<size_t> order(frames.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return frames[a].pixels.height() > frames[b].pixels.height();
    });
    int x = 1, y = 1, shelf = 0;
    for (size_t i : order) {
        auto& f = frames[i];
        // The extra 1 keeps a free column at the right. At width 128 a frame 14 wide still fits at
        // x = 113 but moves to a new shelf from x = 114. No frame may be wider than width - 2.
        if (x + f.pixels.width() + 1 > width) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        f.at = {x, y, f.pixels.width(), f.pixels.height()};
        x += f.pixels.width() + 1;
        shelf = std::max(shelf, f.pixels.height());
    }
    // Height doubles until it holds the last shelf and a free row below it: y = 40 with a shelf of
    // 20 needs 61, which gives 64.
    int height = 1;
    while (height < y + shelf + 1) height *= 2;
    Canvas atlas(width, height);
    for (const auto& f : frames) atlas.blitReplace(f.pixels, f.at.x, f.at.y);
    return atlas;
}

// Gives nested braces, position first and then size, such as {{1,1},{12,15}}.
std::string rectString(const Rect& r) {
    return "{{" + std::to_string(r.x) + "," + std::to_string(r.y) + "},{" + std::to_string(r.w) + "," +
           std::to_string(r.h) + "}}";
}

std::string sizeString(int w, int h) {
    return "{" + std::to_string(w) + "," + std::to_string(h) + "}";
}

}  // namespace

BlockBreakData makeBlocks(AssetSet& out) {
    BlockBreakData data(4);
    std::vector<AtlasFrame> frames;
    for (int n = 0; n < 4; ++n) {
        const Canvas block = blockPicture(n);
        out.addEnlarged("GP_Block_" + std::to_string(n) + ".png", "blocks", block);
        std::vector<Rect> rects;
        // Seeds 1 to 4 give each block its own break pattern.
        auto pieces = fragments(block, n + 1, rects);
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Rect& r = rects[i];
            BreakPiece p;
            // piece centre in block units (4 per art pixel), y measured up from the bottom edge
            p.x = r.x * 4 + r.w * 2;
            p.y = (kBlockH - r.y) * 4 - r.h * 2;
            const int dx = p.x - kBlockW * 2;
            // Spin grows with the distance from the block's middle at 88 and takes its sign from
            // the side. x = 22 gives dx = -66 and step -2; within 8 units of the middle a piece
            // does not spin.
            p.rotation = dx < -40 ? -2 : (dx < -8 ? -1 : (dx > 40 ? 2 : (dx > 8 ? 1 : 0)));
            data[n].push_back(p);
            frames.push_back(
                {"GP_BreakBlock_" + std::to_string(n) + "_" + std::to_string(i) + ".png", pieces[i], {}});
        }
    }
    Canvas white(kBlockW, kBlockH, pal::kWhite);
    white.frame(0, 0, kBlockW, kBlockH, Color{255, 255, 255});
    out.addArt("GP_Block_White.png", "blocks", white);

    for (int c = 0; c < 4; ++c) {
        const Canvas gem = shapeGem(c, kGemSize);
        out.addArt("GP_BlockCapsule_" + std::to_string(c) + ".png", "blocks", gem);
        // three shards: left, right and the top chip
        const int g = gem.width();
        // For the 10 pixel gem these are 5 × 7, 5 × 7 and 10 × 3. Using g - g / 2 for the second
        // width would also cover an odd size without a gap.
        const Rect parts[3] = {{0, 3, g / 2, g - 3}, {g / 2, 3, g - g / 2, g - 3}, {0, 0, g, 3}};
        for (int k = 0; k < 3; ++k) {
            Canvas shard = gem.cropped(parts[k]);
            const Rect b = shard.opaqueBounds();
            // Transparent margins are trimmed to save room on the sheet; a shard with no opaque
            // pixel keeps its full rectangle.
            if (!b.empty()) shard = shard.cropped(b);
            frames.push_back(
                {"GP_BreakCapsule_" + std::to_string(c) + "_" + std::to_string(k) + ".png", shard, {}});
        }
    }
    out.addArt("GP_BlockGasi.png", "blocks", spikes());

    const Canvas atlas = packAtlas(frames, 128);
    out.addArt("BreakBlock_Images.png", "atlas", atlas);
    PlistDict framesDict;
    for (const auto& f : frames) {
        PlistDict fd;
        // The frames are already trimmed, so offset is zero and the source size equals the frame
        // size. Where a block piece belongs is told only by the returned data.
        fd.str("frame", rectString(f.at))
            .str("offset", "{0,0}")
            .boolean("rotated", false)
            .str("sourceColorRect", rectString({0, 0, f.at.w, f.at.h}))
            .str("sourceSize", sizeString(f.at.w, f.at.h));
        framesDict.dict(f.name, std::move(fd));
    }
    PlistDict meta;
    meta.integer("format", 2)
        .str("realTextureFileName", "BreakBlock_Images.png")
        .str("size", sizeString(atlas.width(), atlas.height()))
        .str("textureFileName", "BreakBlock_Images.png");
    PlistDict root;
    root.dict("frames", std::move(framesDict)).dict("metadata", std::move(meta));
    out.addText("BreakBlock_Images.plist", root.toXml());
    return data;
}

}  // namespace assetgen
