/*
 * Draws the tomb, the speech-bubble marks, the circling stars and the booster ring. The larger
 * drawings follow one path: a flat mask fixes the shape, paintPart shades it with a ramp, details
 * go on top, and the outline comes last so that it follows the finished shape. makeMarkers gives
 * the pictures their file names and hands them to the asset set.
 */
#include <cmath>
#include <string>

#include "Gameplay.h"
#include "core/Palette.h"
#include "core/PixelFont.h"
#include "core/Shade.h"

namespace assetgen {
namespace {

// Mask colour only; paintPart supplies the shades that are seen.
const Color kOn{255, 255, 255};

Canvas tomb() {
    // The game centres the tomb on the crushed soldier's middle; the stone stands in the top
    // half of a taller picture, so it rises behind him instead of hiding him. A pale rim round
    // the dark outline keeps it apart from the block it lands on.
    Canvas mask(14, 19);
    // The mask is placed at (2, 2) on an 18 × 23 canvas, leaving two free pixels on every side for
    // the two outlines below.
    mask.roundRect(0, 0, 14, 19, 5, kOn);
    Canvas stone(18, 23);
    stone.blit(mask, 2, 2);
    Canvas t(18, 23);
    paintPart(t, stone, {{214, 210, 218}, {160, 154, 166}, {100, 94, 112}});
    // engraved cross
    const Color groove = pal::kSlate, lip = pal::kSteelLight;
    t.vline(8, 5, 13, groove);
    t.hline(6, 11, 7, groove);
    t.vline(9, 6, 13, lip);
    t.hline(7, 11, 8, lip);
    // The light lip down x = 9 has just crossed the arm of the cross, so its groove pixel is put
    // back.
    t.set(9, 7, groove);
    // crack and moss
    t.set(4, 12, groove);
    t.set(5, 13, groove);
    t.set(5, 14, groove);
    for (int x = 3; x < 15; ++x) t.set(x, 20, (x % 3) ? pal::kGrass : pal::kLime);
    t.set(4, 19, pal::kGrass);
    t.set(13, 19, pal::kGrass);
    t.outline(pal::kOutline);
    // Each outline adds a ring around what is already there, so the dark one must come first for
    // the cream one to lie outside it.
    t.outline(pal::kCream);
    // Twice the height of the stone: the lower 23 rows stay transparent, so the picture's middle
    // is the foot of the stone.
    Canvas out(18, 46);
    out.blit(t, 0, 0);
    return out;
}

Canvas bubble(int kind) {
    Canvas shape(14, 15);
    if (kind == 3) {
        // alert burst
        std::vector<PointF> star;
        // Sixteen points alternate between radius 6.6 and 4.3, giving eight spikes; the start
        // angle of -90 degrees points the first one up.
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8 - M_PI / 2;
            const double r = (i % 2) ? 4.3 : 6.6;
            star.push_back({7 + r * std::cos(a), 6.5 + r * std::sin(a)});
        }
        shape.polygon(star, kOn);
    } else {
        shape.roundRect(1, 0, 12, 11, 3, kOn);
        shape.polygon({{5, 10}, {9, 10}, {7, 13.5}}, kOn);
    }
    Canvas b(14, 15);
    const Ramp r = kind == 3 ? Ramp{{255, 246, 170}, pal::kGold, pal::kGoldDark}
                             : Ramp{pal::kWhite, {232, 228, 236}, {176, 170, 190}};
    paintPart(b, shape, r);
    const PixelFont& font = PixelFont::standard();
    switch (kind) {
        case 0:
            // Dots two pixels wide start at x = 3, 6 and 9, with one pixel between them.
            for (int i = 0; i < 3; ++i) b.rect(3 + i * 3, 5, 2, 2, pal::kInk);
            break;
        case 1:
            font.draw(b, 5, 2, U"?", pal::kNavy);
            break;
        case 2:
            b.rect(6, 2, 2, 5, pal::kWine);
            b.rect(6, 8, 2, 1, pal::kWine);
            break;
        default:
            b.rect(6, 2, 2, 6, pal::kWine);
            b.rect(6, 9, 2, 2, pal::kWine);
            break;
    }
    b.outline(pal::kOutline);
    return b;
}

// A near star is a five pixel cross with a white centre; a far one is just two darker pixels,
// which gives the orbit depth.
void star(Canvas& c, int x, int y, bool front) {
    const Color fill = front ? pal::kGold : pal::kGoldDark;
    if (front) {
        c.set(x, y - 1, fill);
        c.set(x - 1, y, fill);
        c.set(x, y, pal::kWhite);
        c.set(x + 1, y, fill);
        c.set(x, y + 1, fill);
    } else {
        c.set(x, y, fill);
        c.set(x + 1, y, fill);
    }
}

Canvas sternFrame(int frame) {
    Canvas layer(22, 11);
    for (int k = 0; k < 3; ++k) {
        // A full turn is 18 steps and the stars stand 6 steps apart, so after six frames each star
        // reaches the next one's place and the loop closes.
        const double a = frame * (2 * M_PI / 18) + k * 2 * M_PI / 3;
        const int x = static_cast<int>(std::lround(11 + 8 * std::cos(a)));
        const int y = static_cast<int>(std::lround(5 + 2.6 * std::sin(a)));
        // y grows downwards, so a positive sine is the near side. In frame 0 the stars are at (19,
        // 5) and (7, 7) in front and (7, 3) behind.
        star(layer, x, y, std::sin(a) > -0.2);
    }
    layer.outline(pal::kOutline);
    return layer;
}

Canvas boosterPulse() {
    Canvas p(9, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const double d = std::hypot(x + 0.5 - 4.5, y + 0.5 - 4.5);
            if (d > 4.5) continue;
            // Alpha falls from 255 at the rim through 170 to 70 in the middle, so what lies behind
            // shows through the centre.
            if (d > 3.4)
                p.set(x, y, Color{120, 230, 255, 255});
            else if (d > 2.4)
                p.set(x, y, Color{200, 245, 255, 170});
            else
                p.set(x, y, Color{255, 255, 255, 70});
        }
    return p;
}

}  // namespace

void makeMarkers(AssetSet& out) {
    out.addArt("GP_Tomb.png", "blocks", tomb());
    for (int k = 0; k < 4; ++k) out.addEnlarged("GP_Mark_" + std::to_string(k) + ".png", "blocks", bubble(k));
    for (int f = 0; f < 6; ++f)
        out.addEnlarged("GP_Stern_" + std::to_string(f) + ".png", "blocks", sternFrame(f));
    out.addArt("GP_BoosterEffect.png", "blocks", boosterPulse());
}

}  // namespace assetgen
