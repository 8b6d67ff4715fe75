/*
 * Draws the coin in four spin positions and the skill-point spark. Both are 5 × 5 bodies set into
 * a 7 × 7 canvas, which leaves one pixel on each side for the outline.
 */
#include <string>

#include "Gameplay.h"
#include "core/Palette.h"
#include "core/Shade.h"

namespace assetgen {
namespace {

const Ramp kGoldRamp{{255, 238, 150}, pal::kGold, pal::kGoldDark};

// A four-pointed star gem: skill points are never mistaken for a coin or a capsule.
Canvas spArt() {
    // a bright cross-shaped spark: skill points are never mistaken for a coin or a capsule
    static const char* star[5] = {"..#..", "..#..", "#####", "..#..", "..#.."};
    Canvas body(5, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            if (star[y][x] == '#') body.set(x, y, pal::kCyan);
    // Light comes from the top left: the arms above and left of the white centre are pale, those
    // right and below are dark.
    body.set(2, 2, pal::kWhite);
    body.set(2, 1, Color{200, 250, 255});
    body.set(1, 2, Color{200, 250, 255});
    body.set(3, 2, Color{40, 130, 190});
    body.set(2, 3, Color{40, 130, 190});
    Canvas out(7, 7);
    out.blit(body, 1, 1);
    out.outline(pal::kOutline);
    return out;
}

}  // namespace

Canvas coinArt(int spinFrame) {
    Canvas mask(5, 5);
    const Color on{255, 255, 255};
    // Half-widths for a coin seen full, turned, edge-on and turned again. Pass frames 0 to 3,
    // since the shading tests below compare the unmasked number.
    const double rx[4] = {2.5, 1.8, 0.7, 1.8};
    mask.ellipse(2.5, 2.5, rx[spinFrame & 3], 2.5, on);
    Canvas body(5, 5);
    Ramp r = kGoldRamp;
    if (spinFrame == 2) r = {pal::kGold, pal::kGoldDark, darker(pal::kGoldDark, 0.3)};
    // Frames 1 and 3 have the same width; swapping the light and dark ends tells the two apart.
    if (spinFrame == 3) std::swap(r.hi, r.lo);
    paintPart(body, mask, r);
    if (spinFrame == 0) {
        body.set(1, 1, pal::kWhite);
        body.set(2, 2, pal::kGoldDark);
    }
    Canvas out(7, 7);
    out.blit(body, 1, 1);
    out.outline(pal::kOutline);
    return out;
}

void makePickups(AssetSet& out) {
    out.addArt("GP_Coin.png", "blocks", coinArt(0));
    for (int f = 0; f < 4; ++f)
        out.addEnlarged("GP_Coin_" + std::to_string(f) + ".png", "blocks", coinArt(f));
    out.addArt("GP_SpecialPoint.png", "blocks", spArt());
    out.addEnlarged("GP_SpPoint.png", "blocks", spArt());
}

}  // namespace assetgen
