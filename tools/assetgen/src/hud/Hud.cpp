#include "Hud.h"

#include <cmath>
#include <string>

#include "core/Palette.h"
#include "core/Shade.h"
#include "gameplay/ColorShapes.h"
#include "ui/Widgets.h"

namespace assetgen {
namespace {

using namespace ui;

// The magazine housing (40 × 80 art pixels, drawn at scale 4 at the left screen edge).
// Its windows, in the picture's own y-up pixels: queue (14, 30) 12 × 45, loaded (13, 5) 18 × 18.
Canvas magazineView() {
    const int w = 40, h = 80;
    Canvas c = panel(w, h, pal::kSlate);
    // the left edge runs off screen: square it
    for (int y = 0; y < h; ++y) {
        c.set(0, y, pal::kSlate);
        c.set(1, y, pal::kSlate);
    }
    c.hline(0, w - 3, 0, pal::kOutline);
    c.hline(0, w - 3, h - 1, pal::kOutline);
    c.hline(0, w - 4, 1, pal::kSlateLight);
    c.hline(0, w - 4, h - 2, pal::kSlateDark);
    auto well = [&](int x, int yUp, int ww, int hh) {
        const int top = h - (yUp + hh);
        c.rect(x - 2, top - 2, ww + 4, hh + 4, pal::kSlateDark);
        c.rect(x, top, ww, hh, Color{22, 24, 38});
        // faint slots for each bullet in the queue
        return top;
    };
    const int qTop = well(14, 30, 12, 45);
    for (int i = 1; i < 4; ++i) c.hline(14, 25, qTop + 45 - i * 11, Color{32, 36, 54});
    well(13, 5, 18, 18);
    // arrow from the queue into the loaded window
    for (int k = 0; k < 3; ++k) c.hline(19 - k, 20 + k, h - 27 + k, pal::kGold);
    // rivets
    for (int y : {4, h - 6}) {
        c.set(5, y, pal::kSteelLight);
        c.set(6, y + 1, pal::kSlateDark);
        c.set(34, y, pal::kSteelLight);
        c.set(35, y + 1, pal::kSlateDark);
    }
    // the colour legend on the spine: each colour as its own shaped gem, as on the capsules
    for (int i = 0; i < 4; ++i) c.blit(shapeGem(i, 7), 2, 18 + i * 10);
    return c;
}

// Steel frame over both windows, placed at (12, 4) in the magazine view.
Canvas magazineFrame() {
    const int w = 21, h = 73;
    Canvas c(w, h);
    auto border = [&](int x, int yUp, int ww, int hh) {
        const int top = h - (yUp + hh);
        c.frame(x - 1, top - 1, ww + 2, hh + 2, pal::kOutline);
        c.frame(x - 2, top - 2, ww + 4, hh + 4, pal::kSteel);
        c.hline(x - 2, x + ww + 1, top - 2, pal::kSteelLight);
        // glass glare in the top-left corner
        for (int k = 0; k < 4; ++k) c.set(x + k, top + 3 - k, Color{255, 255, 255, 70});
        for (int k = 0; k < 3; ++k) c.set(x + 2 + k, top + 5 - k, Color{255, 255, 255, 40});
    };
    border(1, 1, 18, 18);   // loaded window at (13, 5) - (12, 4)
    border(2, 26, 12, 45);  // queue window at (14, 30) - (12, 4)
    return c;
}

Canvas smallType(int color) {
    Canvas c(12, 11);
    // a cartridge: brass base with the shaped gem as its head
    c.rect(3, 8, 6, 3, pal::kGoldDark);
    c.rect(3, 8, 6, 1, pal::kGold);
    c.frame(2, 7, 8, 4, pal::kOutline);
    const Canvas gem = shapeGem(color, 7);
    c.blit(gem, 1, 0);
    return c;
}

Canvas bigType(int color) {
    Canvas c(18, 18);
    const Canvas gem = shapeGem(color, 14);
    c.blit(gem, 1, 1);
    return c;
}

Canvas specialBar() {
    Canvas c(26, 26);
    c.disc(13, 13, 13, pal::kOutline);
    c.disc(13, 13, 12, pal::kSlate);
    c.ring(13, 13, 12, 11, pal::kSlateLight);
    c.disc(13, 13, 10.2, pal::kOutline);
    c.disc(13, 13, 9.5, Color{22, 24, 38});
    // ticks around the rim
    for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4;
        c.set(static_cast<int>(13 + std::cos(a) * 11.5), static_cast<int>(13 + std::sin(a) * 11.5),
              pal::kSteelLight);
    }
    return c;
}

Canvas specialGauge() {
    // revealed from the bottom up as skill points fill it
    Canvas c(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const double d = std::hypot(x + 0.5 - 10, y + 0.5 - 10);
            if (d > 9.6) continue;
            const double t = double(y) / 19;
            Color col = mix(Color{120, 240, 255}, Color{150, 70, 230}, t);
            if (((x + y) % 4 == 0) && d < 8) col = lighter(col, 0.25);
            c.set(x, y, col);
        }
    return c;
}

Canvas specialButton(bool pressed) {
    Canvas c(26, 26);
    const int dy = pressed ? 1 : 0;
    c.disc(13, 13 + dy, 13, pal::kOutline);
    const Color ring = pressed ? pal::kGoldDark : pal::kGold;
    c.disc(13, 13 + dy, 12, ring);
    c.ring(13, 13 + dy, 12, 11, pressed ? pal::kGold : Color{255, 244, 170});
    c.disc(13, 13 + dy, 10, pal::kOutline);
    c.disc(13, 13 + dy, 9.3, pressed ? Color{110, 50, 170} : Color{150, 70, 230});
    c.disc(11.5, 11.5 + dy, 6, pressed ? Color{140, 80, 200} : Color{200, 130, 255});
    // star burst and the letters
    TextStyle st{pal::kWhite, pal::kOutline};
    const Canvas t = renderText("SP", st);
    c.blit(t, 13 - t.width() / 2, 9 + dy);
    for (int k : {3, 22}) {
        c.set(k, 13 + dy, pal::kWhite);
        c.set(13, k + dy, pal::kWhite);
    }
    return c;
}

Canvas boosterPanel(bool decorated) {
    const int w = 40, h = 40;
    Canvas c = panel(w, h, pal::kSlate);
    // right edge runs off screen
    for (int y = 1; y < h - 1; ++y) {
        c.set(w - 1, y, pal::kSlate);
        c.set(w - 2, y, pal::kSlate);
    }
    if (!decorated) return c;
    // title band (the label "BOOST" is written over it) and the count window
    // the title label is centred at 138 units up, the count at 110 (panel 160 tall)
    c.rect(3, 1, w - 4, 7, pal::kSlateDark);
    slot(c, 5, 8, w - 8, 9);
    c.hline(3, w - 1, 8, pal::kOutline);
    // lightning marks at the title band's ends, clear of the longest title
    for (int x : {2, w - 4}) {
        c.set(x + 1, 3, pal::kGold);
        c.set(x, 4, pal::kGold);
        c.set(x, 5, pal::kGold);
        c.set(x + 1, 5, pal::kGold);
        c.set(x + 1, 6, pal::kGold);
        c.set(x, 7, pal::kGold);
    }
    return c;
}

Canvas coinPayButton(bool pressed, int w, int h, Face face) {
    return button(w, h, face, nullptr, pressed);
}

}  // namespace

void makeHud(AssetSet& out) {
    out.addEnlarged("GP_PauseButton_0.png", "hud", button(22, 22, Face::Slate, iconPause, false));
    out.addEnlarged("GP_PauseButton_1.png", "hud", button(22, 22, Face::Slate, iconPause, true));
    out.addArt("GP_GunTypeView_B.png", "hud", magazineView());
    out.addArt("GP_GunViewLayer.png", "hud", magazineFrame());
    for (int c = 0; c < 4; ++c) {
        out.addArt("GP_GunSmallType_" + std::to_string(c) + ".png", "hud", smallType(c));
        out.addArt("GP_GunBicType_" + std::to_string(c) + ".png", "hud", bigType(c));
    }
    out.addEnlarged("GP_SpecialButtonBar.png", "hud", specialBar());
    out.addEnlarged("GP_SpecialButtonGage.png", "hud", specialGauge());
    out.addEnlarged("GP_SpecialButton_0.png", "hud", specialButton(false));
    out.addEnlarged("GP_SpecialButton_1.png", "hud", specialButton(true));
    out.addEnlarged("GP_BoosterViewA.png", "hud", boosterPanel(false));
    out.addEnlarged("GP_BoosterViewB.png", "hud", boosterPanel(true));
    out.addEnlarged("GP_Booster_NoAdsCoinButton_0.png", "hud", coinPayButton(false, 34, 14, Face::Green));
    out.addEnlarged("GP_Booster_NoAdsCoinButton_1.png", "hud", coinPayButton(true, 34, 14, Face::Green));
}

}  // namespace assetgen
