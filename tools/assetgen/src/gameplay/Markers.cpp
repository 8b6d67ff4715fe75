#include <cmath>
#include <string>

#include "Gameplay.h"
#include "core/Palette.h"
#include "core/PixelFont.h"
#include "core/Shade.h"

namespace assetgen {
namespace {

const Color kOn{255, 255, 255};

Canvas tomb() {
    Canvas mask(12, 15);
    mask.roundRect(1, 1, 10, 13, 4, kOn);
    Canvas t(14, 17);
    Canvas stone(14, 17);
    stone.blit(mask, 1, 1);
    paintPart(t, stone, {{200, 196, 204}, {150, 144, 156}, {96, 90, 108}});
    // engraved cross
    const Color groove = pal::kSlate, lip = pal::kSteelLight;
    t.vline(7, 4, 10, groove);
    t.hline(5, 9, 6, groove);
    t.vline(8, 5, 10, lip);
    t.hline(6, 9, 7, lip);
    t.set(8, 6, groove);
    // crack and moss
    t.set(3, 9, groove);
    t.set(4, 10, groove);
    t.set(4, 11, groove);
    for (int x = 2; x < 12; ++x) t.set(x, 14, (x % 3) ? pal::kGrass : pal::kLime);
    t.set(3, 13, pal::kGrass);
    t.set(10, 13, pal::kGrass);
    t.outline(pal::kOutline);
    return t;
}

Canvas bubble(int kind) {
    Canvas shape(14, 15);
    if (kind == 3) {
        // alert burst
        std::vector<PointF> star;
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
        const double a = frame * (2 * M_PI / 18) + k * 2 * M_PI / 3;
        const int x = static_cast<int>(std::lround(11 + 8 * std::cos(a)));
        const int y = static_cast<int>(std::lround(5 + 2.6 * std::sin(a)));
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
