#include <string>

#include "Gameplay.h"
#include "core/Palette.h"
#include "core/Shade.h"

namespace assetgen {
namespace {

const Ramp kGoldRamp{{255, 238, 150}, pal::kGold, pal::kGoldDark};

// A four-pointed star gem: skill points are never mistaken for a coin or a capsule.
Canvas spArt() {
    Canvas mask(8, 8);
    const Color on{255, 255, 255};
    mask.polygon({{4, 0}, {5.1, 2.9}, {8, 4}, {5.1, 5.1}, {4, 8}, {2.9, 5.1}, {0, 4}, {2.9, 2.9}}, on);
    Canvas body(8, 8);
    paintPart(body, mask, {{200, 250, 255}, pal::kCyan, {40, 130, 190}});
    body.set(3, 3, pal::kWhite);
    body.set(4, 3, pal::kWhite);
    body.set(3, 4, pal::kWhite);
    Canvas out(10, 10);
    out.blit(body, 1, 1);
    out.outline(pal::kOutline);
    return out;
}

}  // namespace

Canvas coinArt(int spinFrame) {
    Canvas mask(8, 8);
    const Color on{255, 255, 255};
    const double rx[4] = {3.0, 2.1, 1.0, 2.1};
    mask.ellipse(4, 4, rx[spinFrame & 3], 3.0, on);
    Canvas body(8, 8);
    Ramp r = kGoldRamp;
    if (spinFrame == 2) r = {pal::kGold, pal::kGoldDark, darker(pal::kGoldDark, 0.3)};
    if (spinFrame == 3) std::swap(r.hi, r.lo);
    paintPart(body, mask, r);
    if (spinFrame == 0) {
        // stamped face: a darker ring and a bright bar in the middle
        body.set(4, 3, pal::kWhite);
        body.set(4, 4, lighter(pal::kGold, 0.5));
        body.set(3, 3, pal::kGoldDark);
        body.set(3, 4, pal::kGoldDark);
    } else if (spinFrame != 2) {
        body.vline(4, 3, 4, pal::kGoldDark);
    }
    body.outline(pal::kOutline);
    return body;
}

void makePickups(AssetSet& out) {
    out.addArt("GP_Coin.png", "blocks", coinArt(0));
    for (int f = 0; f < 4; ++f) out.addEnlarged("GP_Coin_" + std::to_string(f) + ".png", "blocks", coinArt(f));
    out.addArt("GP_SpecialPoint.png", "blocks", spArt());
    out.addEnlarged("GP_SpPoint.png", "blocks", spArt());
}

}  // namespace assetgen
