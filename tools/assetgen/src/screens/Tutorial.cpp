#include <cmath>

#include "Screens.h"
#include "core/Palette.h"
#include "core/Shade.h"

namespace assetgen {
namespace {

const Color kOn{255, 255, 255};

Canvas hand() {
    // A gloved hand pointing up (drawn at scale 3): the index finger raised, the thumb out to
    // the left, and the three folded fingers stacked down the right side, each set in a little.
    const Ramp glove{pal::kWhite, {226, 226, 236}, {170, 170, 190}};
    const Color crease{120, 120, 146};
    Canvas c(16, 20);
    auto part = [&](int x, int y, int w, int h, int r) {
        Canvas shape(16, 20);
        shape.roundRect(x, y, w, h, r, kOn);
        paintPart(c, shape, glove, crease);
    };
    part(3, 9, 10, 9, 3);      // palm
    part(8, 8, 6, 3, 1);       // middle finger, folded
    part(8, 11, 6, 3, 1);      // ring finger
    part(8, 14, 5, 3, 1);      // little finger
    part(0, 8, 5, 6, 2);       // thumb, out to the side
    part(4, 0, 4, 12, 2);      // index finger
    c.hline(5, 6, 5, crease);  // its knuckle
    c.rect(3, 17, 10, 2, pal::kSky);
    c.hline(3, 12, 19, pal::kNavy);
    Canvas out(18, 22);
    out.blit(c, 1, 1);
    out.outline(pal::kOutline);
    return out;
}

// A chunky arrow pointing along (dx, dy) in a w × h picture.
Canvas arrow(int w, int h, double dx, double dy) {
    Canvas shape(w, h);
    const double len = std::hypot(dx, dy);
    dx /= len;
    dy /= len;
    const double cx = w / 2.0, cy = h / 2.0;
    const double L = std::min(w, h) / 2.0 - 1;
    const double nx = -dy, ny = dx;
    const PointF tip{cx + dx * L * 1.1, cy + dy * L * 1.1};
    const PointF headBase{cx + dx * L * 0.1, cy + dy * L * 0.1};
    const PointF tail{cx - dx * L * 1.1, cy - dy * L * 1.1};
    const double hw = L * 0.8, sw = L * 0.32;
    shape.polygon({tip,
                   {headBase.x + nx * hw, headBase.y + ny * hw},
                   {headBase.x + nx * sw, headBase.y + ny * sw},
                   {tail.x + nx * sw, tail.y + ny * sw},
                   {tail.x - nx * sw, tail.y - ny * sw},
                   {headBase.x - nx * sw, headBase.y - ny * sw},
                   {headBase.x - nx * hw, headBase.y - ny * hw}},
                  kOn);
    Canvas c(w + 2, h + 2);
    Canvas body(w + 2, h + 2);
    body.blit(shape, 1, 1);
    paintPart(c, body, {Color{255, 250, 190}, pal::kGold, pal::kGoldDark});
    c.outline(pal::kOutline);
    return c;
}

}  // namespace

void makeTutorial(AssetSet& out) {
    out.addPicture("Tutorial_TAP.png", "screens", hand(), 3);
    out.addArt("Tutorial_Top.png", "screens", arrow(14, 12, 1, -0.8));
    out.addArt("Tutorial_Left.png", "screens", arrow(12, 13, 0, -1));
    {
        // Its lower-right corner sits level with the booster caption's first line: the arrow is
        // drawn in the top of a taller picture so it points from above the text.
        Canvas right(16, 28);
        right.blit(arrow(14, 12, 1, 0.8), 0, 0);
        out.addArt("Tutorial_Right.png", "screens", right);
    }
    out.addArt("Tutorial_Bottom.png", "screens", arrow(14, 10, -1, 0));
}

}  // namespace assetgen
