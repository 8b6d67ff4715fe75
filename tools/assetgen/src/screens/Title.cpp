#include <algorithm>
#include <cmath>
#include <string>

#include "Screens.h"
#include "core/Palette.h"
#include "core/Rng.h"
#include "core/Shade.h"
#include "gameplay/ColorShapes.h"
#include "gameplay/Gameplay.h"
#include "ui/Widgets.h"

namespace assetgen {
namespace {

using namespace ui;

void pair(AssetSet& out, const std::string& stem, int w, int h, Face face, const Icon& icon) {
    out.addEnlarged(stem + "_0.png", "title", button(w, h, face, icon, false));
    out.addEnlarged(stem + "_1.png", "title", button(w, h, face, icon, true));
}

// A bright day over the hills with the Valcrest shaft tower in the distance
// (drawn at scale 4, wide enough for screens up to 816 units).
Canvas titleBackground() {
    const int w = 204, h = 284;
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double t = double(y) / 200;
            const Color top{70, 170, 220}, mid{95, 205, 228}, low{190, 236, 240};
            Color col = t < 0.5 ? mix(top, mid, t * 2) : mix(mid, low, std::min(1.0, (t - 0.5) * 2));
            // banded steps like the dusk sky in the game
            const int band = static_cast<int>(t * 10);
            if ((x + y) % 2 == 0 && std::fmod(t * 10, 1.0) > 0.85) col = mix(col, low, 0.15);
            (void)band;
            c.set(x, y, col);
        }
    // clouds
    Rng rng(404);
    for (int k = 0; k < 7; ++k) {
        const double cx = rng.range(0, w), cy = rng.range(20, 150);
        const double s = 6 + rng.range(0, 8);
        Canvas cloud(w, h);
        cloud.ellipse(cx, cy, s * 1.8, s * 0.7, pal::kWhite);
        cloud.ellipse(cx - s, cy + 1, s, s * 0.6, pal::kWhite);
        cloud.ellipse(cx + s * 0.8, cy - s * 0.3, s * 0.9, s * 0.8, pal::kWhite);
        cloud.map([&](int x, int y, Color p) {
            if (!p.a) return p;
            return cloud.opaque(x, y + 2) ? p : Color{200, 226, 240};
        });
        c.blit(cloud, 0, 0);
    }
    // far hills
    for (int x = 0; x < w; ++x) {
        const int hy = 190 - static_cast<int>(14 * std::sin(x * 0.035) + 8 * std::sin(x * 0.11 + 2));
        for (int y = hy; y < h; ++y) c.set(x, y, y == hy ? Color{150, 210, 190} : Color{110, 180, 160});
    }
    // the tower
    const int tx = w / 2 - 12, tw = 24, ty = 96;
    for (int y = ty; y < 215; ++y)
        for (int x = tx; x < tx + tw; ++x) {
            Color col = (x - tx) < 3 ? Color{190, 180, 196} : Color{150, 140, 160};
            if (x - tx > tw - 4) col = Color{116, 106, 130};
            if ((y - ty) % 10 == 0) col = darker(col, 0.15);
            if (x - tx >= 9 && x - tx <= 14) col = Color{60, 52, 80};  // the shaft
            c.set(x, y, col);
        }
    for (int x = tx - 3; x < tx + tw + 3; ++x)
        for (int y = ty - 8; y < ty; ++y) {
            const bool merlon = ((x - tx + 3) / 4) % 2 == 0 || y >= ty - 4;
            if (merlon)
                c.set(x, y,
                      y == ty - 8 || (y == ty - 4 && !(((x - tx + 3) / 4) % 2 == 0)) ? Color{210, 200, 214}
                                                                                     : Color{160, 150, 170});
        }
    // the column of blocks coming down inside the shaft, tiny at this distance; narrower than the shaft
    // so its dark walls frame them, and kept inside the tower so the sky behind the title stays clear
    for (int k = 0; k < 5; ++k) {
        const int by = 152 + k * 6;
        const Color stone = k % 2 ? Color{164, 156, 164} : Color{140, 132, 142};
        c.rect(tx + 10, by, 4, 5, stone);
        c.hline(tx + 10, tx + 13, by, lighter(stone, 0.3));
        c.rect(tx + 11, by + 2, 2, 2, pal::kCapsule[(k * 3) % 4]);
    }
    // near hills and meadow
    for (int x = 0; x < w; ++x) {
        const int hy = 212 - static_cast<int>(10 * std::sin(x * 0.05 + 1) + 5 * std::sin(x * 0.17));
        for (int y = hy; y < h; ++y) {
            Color col = y < hy + 2 ? pal::kLime : pal::kGrass;
            if (y > hy + 20) col = Color{52, 130, 72};
            if (hashNoise(x, y, 77) > 0.92 && y > hy + 3) col = pal::kPine;
            c.set(x, y, col);
        }
    }
    // flowers
    for (int k = 0; k < 40; ++k) {
        const int x = static_cast<int>(hashNoise(k, 5, 78) * w),
                  y = 222 + static_cast<int>(hashNoise(k, 6, 78) * 60);
        c.set(x, y, k % 3 ? pal::kWhite : pal::kGold);
    }
    return c;
}

Canvas titleImage(const std::string& subtitle) {
    const Canvas word = titleText("VALCREST", 2, Color{255, 246, 170}, Color{246, 140, 40});
    const int w = word.width() + 8;
    const int h = word.height() + 16;
    Canvas c(w, h);
    c.blit(word, 4, 0);
    // a ribbon with the four shapes, or the localised name
    const int ry = word.height() + 1;
    c.roundRect(2, ry, w - 4, 13, 2, pal::kOutline);
    c.roundRect(3, ry + 1, w - 6, 11, 2, pal::kWine);
    c.hline(4, w - 5, ry + 1, Color{200, 90, 110});
    if (subtitle.empty()) {
        const int step = 14;
        const int x0 = w / 2 - step * 2 + 1;
        for (int i = 0; i < 4; ++i) c.blit(shapeGem(i, 7), x0 + i * step, ry + 2);
    } else {
        TextStyle st{pal::kCream, pal::kOutline};
        const Canvas t = renderText(subtitle, st);
        c.blit(t, (w - t.width()) / 2, ry + 12 - t.height());
    }
    return c;
}

Canvas coinBox(bool pressed) {
    Canvas c(26, 24);
    const int dy = pressed ? 1 : 0;
    // chest body
    Canvas body(26, 24);
    body.roundRect(2, 10 + dy, 22, 13 - dy, 2, pal::kBrownLight);
    Canvas shaded(26, 24);
    paintPart(shaded, body, {{200, 140, 90}, pal::kBrownLight, pal::kBrown});
    c.blit(shaded, 0, 0);
    // lid, a little open when pressed
    Canvas lid(26, 24);
    lid.roundRect(1, 3 + dy - (pressed ? 2 : 0), 24, 9, 4, pal::kBrownLight);
    Canvas lidShaded(26, 24);
    paintPart(lidShaded, lid, {{210, 150, 96}, {170, 112, 70}, pal::kBrown}, pal::kOutline);
    c.blit(lidShaded, 0, 0);
    // gold bands and lock
    for (int x : {6, 18}) c.rect(x, 3 + dy, 2, 20 - dy, pal::kGold);
    c.rect(11, 9 + dy, 4, 5, pal::kGold);
    c.set(12, 11 + dy, pal::kOutline);
    c.set(13, 11 + dy, pal::kOutline);
    if (pressed)
        for (int x = 5; x < 21; x += 3) c.set(x, 8, Color{255, 240, 150});
    // coins peeking out
    c.blit(coinArt(0), 3, 0 + dy);
    c.outline(pal::kOutline);
    return c;
}

// The badge that closes the coin balance on its right: a tied coin bag with a short stack of coins
// at its foot. The balance label ends 6 pixels in from the left edge, so those pixels stay clear
// for the last digit and the bag starts after a small gap; its middle is level with the digits.
Canvas coinPanel() {
    const int w = 32, h = 23;
    Canvas c(w, h);
    const Ramp sack{{222, 176, 116}, {178, 124, 76}, pal::kBrown};
    // the sack: a round belly, a narrow neck and the gathered cloth above the cord
    Canvas shape(w, h);
    shape.ellipse(20.5, 15.5, 8.5, 6.5, pal::kWhite);
    shape.rect(13, 15, 16, 6, pal::kWhite);
    shape.roundRect(12, 17, 18, 5, 2, pal::kWhite);
    shape.rect(18, 6, 6, 4, pal::kWhite);
    shape.polygon({{15, 2}, {27, 2}, {24, 7}, {18, 7}}, pal::kWhite);
    Canvas body(w, h);
    paintPart(body, shape, sack);
    c.blit(body, 0, 0);
    // folds of the gathered top
    for (int x : {18, 21, 24}) c.vline(x, 3, 5, sack.lo);
    c.hline(16, 26, 2, sack.hi);
    // the cord with its knot
    c.hline(17, 24, 7, pal::kGoldDark);
    c.hline(18, 23, 6, pal::kGold);
    c.set(24, 8, pal::kGold);
    c.set(25, 9, pal::kGoldDark);
    // a coin stamped on the belly
    c.blit(coinArt(0), 17, 12);
    // a little pile of coins leaning on the bag, each seen edge-on and set a pixel off the one below
    const int pileX[3] = {8, 10, 9};
    for (int k = 0; k < 3; ++k) {
        const int x = pileX[k], y = 20 - k * 2;
        c.hline(x, x + 5, y + 1, pal::kGoldDark);
        c.hline(x, x + 5, y, k == 2 ? Color{255, 238, 150} : pal::kGold);
    }
    c.outline(pal::kOutline);
    return c;
}

Canvas studioLogo() {
    // The canvas follows the lettering, so the full name always fits beside the bird.
    const Canvas name = titleText("KESTREL", 2, pal::kCream, Color{230, 200, 150});
    TextStyle st{Color{200, 190, 170}, kClear};
    const Canvas sub = renderText("GAME WORKS", st);
    const int textX = 34;
    const int w = textX + std::max(name.width(), sub.width()) + 3, h = 40;
    Canvas c(w, h);
    // a kestrel's head in profile
    Canvas bird(30, 30);
    bird.disc(14, 14, 11, Color{196, 110, 60});
    bird.polygon({{22, 9}, {29, 13}, {22, 17}}, pal::kGold);
    bird.disc(16, 11, 2.2, pal::kWhite);
    bird.disc(16.5, 11, 1.2, pal::kOutline);
    bird.polygon({{8, 16}, {20, 18}, {10, 25}}, Color{236, 200, 160});
    bird.polygon({{14, 12}, {16, 20}, {12, 20}}, pal::kInk);
    for (int k = 0; k < 4; ++k) bird.set(6 + k, 8 + k * 3, Color{150, 70, 40});
    bird.outline(pal::kCream);
    c.blit(bird, 2, 5);
    c.blit(name, textX, 4);
    c.blit(sub, textX + (name.width() - sub.width()) / 2, 26);
    return c;
}

}  // namespace

void makeTitle(AssetSet& out) {
    out.addArt("VC_Title_Background.png", "title", titleBackground());
    out.addArt("VC_TitleImage_EN.png", "title", titleImage(""));
    out.addArt("VC_TitleImage_KR.png", "title", titleImage("발크레스트"));
    out.addArt("VC_TitleImage_JP.png", "title", titleImage("ヴァルクレスト"));
    pair(out, "VC_Title_PlayButton", 56, 28, Face::Green, textIcon("PLAY", 2));
    pair(out, "VC_Title_RankButton", 28, 28, Face::Gold, iconTrophy);
    pair(out, "VC_Title_CharacterButton", 28, 28, Face::Teal, iconPerson);
    pair(out, "VC_Title_OptionButton", 22, 22, Face::Slate, iconGear);
    pair(out, "VC_Title_BackButton", 22, 22, Face::Slate, iconBack);
    out.addEnlarged("VC_Title_CoinBox_0.png", "title", coinBox(false));
    out.addEnlarged("VC_Title_CoinBox_1.png", "title", coinBox(true));
    out.addEnlarged("VC_Title_CoinPanel.png", "title", coinPanel());
    out.addEnlarged("Logo_Title.png", "title", studioLogo());
}

}  // namespace assetgen
