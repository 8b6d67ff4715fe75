#include <string>

#include "Screens.h"
#include "core/Palette.h"
#include "ui/Widgets.h"

namespace assetgen {
namespace {

using namespace ui;

void pair(AssetSet& out, const std::string& stem, int w, int h, Face face, const Icon& icon) {
    out.addEnlarged(stem + "_0.png", "screens", button(w, h, face, icon, false));
    out.addEnlarged(stem + "_1.png", "screens", button(w, h, face, icon, true));
}

// The board behind the card strip (150 × 160 art pixels at scale 4, its bottom at y 240).
Canvas board() {
    const int w = 150, h = 160;
    Canvas c = panel(w, h);
    // header band at the top: the "CHARACTERS" picture sits 17 pixels below the top edge
    c.rect(4, 4, w - 8, 26, pal::kSlateDark);
    c.hline(4, w - 5, 30, pal::kOutline);
    // stage behind the cards: spotlight gradient and a floor line
    const int stageTop = h - 118, stageBottom = h - 22;
    for (int y = stageTop; y < stageBottom; ++y)
        for (int x = 6; x < w - 6; ++x) {
            const double dx = (x - w / 2.0) / (w / 2.0);
            const double t = double(y - stageTop) / (stageBottom - stageTop);
            Color col =
                mix(Color{30, 34, 52}, Color{70, 80, 110}, std::max(0.0, 1 - dx * dx) * (0.3 + 0.7 * t));
            c.set(x, y, col);
        }
    c.frame(5, stageTop - 1, w - 10, stageBottom - stageTop + 2, pal::kOutline);
    c.hline(6, w - 7, h - 27, pal::kSlateLight);
    // name plate recess
    c.rect(30, h - 118, w - 60, 1, pal::kSlateLight);
    // bolts
    for (int x : {8, w - 10})
        for (int y : {8, h - 10}) {
            c.set(x, y, pal::kSteelLight);
            c.set(x + 1, y + 1, pal::kSlateDark);
        }
    return c;
}

Canvas codeBar() {
    Canvas c(64, 18);
    c.roundRect(0, 0, 64, 18, 3, pal::kOutline);
    c.roundRect(1, 1, 62, 16, 2, pal::kSlateDark);
    // two letter windows 23 pixels either side of the middle, a dash between them
    for (int cx : {32 - 23, 32 + 23}) slot(c, cx - 9, 1, 18, 16);
    c.rect(28, 8, 8, 2, pal::kGold);
    c.hline(28, 35, 10, pal::kGoldDark);
    return c;
}

}  // namespace

void makeCharacterScreen(AssetSet& out) {
    out.addArt("CharacterLayer_BackgroundBoard.png", "screens", board());
    out.addArt("CharacterLayer_CharactersText.png", "screens", captionText("CHARACTERS"));
    out.addArt("CharacterLayer_BackgroundBoard_CodeNameText.png", "screens",
               titleText("CODE NAME", 1, Color{255, 240, 150}, Color{240, 150, 40}));
    out.addEnlarged("CharacterLayer_CodeNameBar.png", "screens", codeBar());
    pair(out, "CharacterLayer_LeftButton", 24, 28, Face::Slate, iconLeft);
    pair(out, "CharacterLayer_RightButton", 24, 28, Face::Slate, iconRight);
    pair(out, "CharacterLayer_PlayButton", 56, 28, Face::Green, textIcon("PLAY", 2));
    pair(out, "CharacterLayer_NoneButton", 56, 28, Face::Blue, nullptr);
}

}  // namespace assetgen
