/*
 * Builds the selection card pictures and registers them in an AssetSet under fixed file names.
 * makeCards walks the roster; for each soldier it measures one horizontal shift, then passes
 * rendered poses through card(), which sets a figure into the frame drawn by cardFrame(). Unlock
 * flashes are derived by comparing two finished cards, so they follow changes to either function.
 * Flags and star badges are drawn apart and added once per file name, as soldiers may share them.
 * The helpers return new canvases and keep no state between calls.
 */
#include <string>

#include "Characters.h"
#include "Roster.h"
#include "core/Palette.h"
#include "core/PixelFont.h"
#include "core/Shade.h"

namespace assetgen {
namespace {

constexpr int kCardW = 40, kCardH = 48;  // drawn at scale 4 (5 when in focus)

// Paints from the outside in: each rounded rectangle covers the middle of the one before, leaving
// a rim one pixel wide. The order is therefore fixed.
Canvas cardFrame(Color accent) {
    Canvas c(kCardW, kCardH);
    c.roundRect(0, 0, kCardW, kCardH, 3, pal::kOutline);
    c.roundRect(1, 1, kCardW - 2, kCardH - 2, 2, darker(accent, 0.25));
    c.roundRect(2, 2, kCardW - 4, kCardH - 4, 2, pal::kSlateDark);
    // back wall glow and floor
    for (int y = 3; y < kCardH - 3; ++y)
        for (int x = 3; x < kCardW - 3; ++x) {
            // The accent grows stronger downwards, with t running from 3/48 to 44/48. Row 39
            // becomes the bright floor edge and the rows below it plain floor, while the checker
            // pattern touches only rows 3 to 9, where t is below 0.2.
            const double t = double(y) / kCardH;
            Color col = mix(pal::kSlateDark, mix(pal::kSlate, accent, 0.25), t);
            if (y >= kCardH - 9) col = y == kCardH - 9 ? pal::kSlateLight : pal::kSlate;
            if (((x + y) % 2 == 0) && t < 0.2) col = darker(col, 0.1);
            c.set(x, y, col);
        }
    // top highlight of the bevel
    c.hline(3, kCardW - 4, 1, lighter(accent, 0.3));
    c.vline(1, 3, kCardH - 4, lighter(accent, 0.1));
    return c;
}

// Centres the visible pixels, not the canvas, on the card. Bounds starting at x = 6 with width 20
// have their middle at 16, so the shift is 20 - 16 = 4. Measured on standing frame 0 and reused
// for all of a soldier's cards, so he doesn't jump sideways between frames.
int figureShift(const CharacterSpec& c) {
    const Rect b = renderCharacter(c, standingPose(c, 0)).opaqueBounds();
    return kCardW / 2 - (b.x + b.w / 2);
}

Canvas card(const CharacterSpec& c, const Canvas& figure, int shift) {
    Canvas out = cardFrame(c.look.accent);
    Canvas inner(kCardW, kCardH);
    // the soldier stands on the card's floor; what sticks out of the frame is cut off
    inner.blit(figure, shift, (kCardH - 6) - (kGroundRow + 1));
    // The figure's ground row lands on card row 41, two below the floor edge. Copying only columns
    // 2 to 37 and rows 2 to 45 keeps the two outer rims whole.
    for (int y = 2; y < kCardH - 2; ++y)
        for (int x = 2; x < kCardW - 2; ++x)
            if (inner.opaque(x, y)) out.put(x, y, inner.at(x, y));
    // code name in the corner
    PixelFont::standard().draw(out, 4, 4, c.codeName, pal::kCream);
    return out;
}

// The flash of an unlock, laid over the card: the soldier burns white inside a glow, so the
// moment shows him, not a white card.
Canvas unlockFlash(const CharacterSpec& c, int shift) {
    // Both cards share frame, shift and code name, so the pixels that differ are the soldier's.
    // Anything equal in both, the name included, stays transparent.
    const Canvas figure = renderCharacter(c, standingPose(c, 0));
    const Canvas withFigure = card(c, figure, shift);
    const Canvas empty = card(c, Canvas(figure.width(), figure.height()), shift);
    Canvas out(withFigure.width(), withFigure.height());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (withFigure.at(x, y) != empty.at(x, y)) out.set(x, y, Color{255, 255, 255});
    // Each outline surrounds what the previous one left, so the glow fades outwards from cream to
    // faint gold.
    out.outline(pal::kCream, true);
    out.outline(pal::kGold.withAlpha(200));
    out.outline(pal::kGold.withAlpha(90), true);
    return out;
}

Canvas randomCard(int frame) {
    Canvas out = cardFrame(pal::kGold);
    // a shadowy soldier with a question mark over it
    const CharacterSpec& any = roster()[0];
    Canvas fig = renderCharacter(any, standingPose(any, frame));
    // Flattens all visible pixels to one dark colour, leaving a silhouette.
    fig.map([](int, int, Color p) { return p.a ? Color{30, 30, 48} : p; });
    const int shift = figureShift(any);
    for (int y = 0; y < fig.height(); ++y)
        for (int x = 0; x < fig.width(); ++x) {
            // Same placement and clipping as in card(), so the shadow stands where a real soldier
            // would.
            const int cx = x + shift, cy = y + (kCardH - 6) - (kGroundRow + 1);
            if (fig.opaque(x, y) && cx > 1 && cx < kCardW - 2 && cy > 1 && cy < kCardH - 2)
                out.set(cx, cy, fig.at(x, y));
        }
    static const Color cycle[4] = {pal::kCapsule[0], pal::kCapsule[1], pal::kCapsule[2], pal::kCapsule[3]};
    const Canvas q = renderText("?", {cycle[frame % 4], pal::kOutline, kClear, 2, 1});
    out.blit(q, (kCardW - q.width()) / 2, 8 - (frame % 2));
    PixelFont::standard().draw(out, 4, 4, "??", pal::kCream);
    return out;
}

// The remainder n % 10 picks the colours, so n must not be negative. Flag 13 repeats the colours
// and bands of flag 3, but its emblem is white because 13 does not divide by 3.
Canvas flag(int n) {
    static const Color colors[][3] = {
        {{60, 120, 70}, {240, 240, 230}, {200, 60, 60}},   {{40, 70, 150}, {250, 210, 80}, {40, 70, 150}},
        {{200, 50, 60}, {240, 240, 230}, {200, 50, 60}},   {{30, 30, 40}, {220, 60, 50}, {250, 200, 60}},
        {{240, 240, 230}, {60, 140, 90}, {240, 240, 230}}, {{150, 160, 180}, {60, 70, 90}, {220, 60, 60}},
        {{250, 150, 40}, {240, 240, 230}, {60, 150, 80}},  {{110, 60, 160}, {240, 200, 90}, {110, 60, 160}},
        {{60, 160, 200}, {240, 240, 230}, {60, 160, 200}}, {{220, 200, 60}, {60, 60, 70}, {220, 200, 60}},
    };
    const auto& k = colors[n % 10];
    Canvas c(14, 10);
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 13; ++x) {
            const bool vertical = n % 2 == 0;
            // Vertical bands are four columns each; the eight rows split into horizontal bands of
            // 3, 3 and 2.
            const int band = vertical ? (x - 1) / 4 : (y - 1) * 3 / 8;
            c.set(x, y, k[band]);
        }
    // an emblem in the middle
    c.rect(6, 4, 2, 2, n % 3 == 0 ? pal::kGold : pal::kWhite);
    c.frame(0, 0, 14, 10, pal::kOutline);
    return c;
}

// Always draws five stars, gold for the first `stars` and grey for the rest.
Canvas starBadge(int stars) {
    Canvas c(29, 9);
    c.roundRect(0, 0, 29, 9, 2, pal::kOutline);
    c.roundRect(1, 1, 27, 7, 2, pal::kSlateDark);
    for (int i = 0; i < 5; ++i) {
        const int x = 3 + i * 5, y = 2;
        const Color fill = i < stars ? pal::kGold : pal::kSlate;
        const Color lit = i < stars ? Color{255, 244, 170} : pal::kSlateLight;
        c.set(x + 1, y, lit);
        c.hline(x, x + 2, y + 1, fill);
        c.hline(x - 1, x + 3, y + 2, fill);
        c.hline(x, x + 2, y + 3, fill);
        c.set(x, y + 4, fill);
        c.set(x + 2, y + 4, fill);
        // Set last, because the fill row at y + 1 would cover it.
        c.set(x + 1, y + 1, lit);
    }
    return c;
}

}  // namespace

void makeCards(AssetSet& out) {
    for (const auto& c : roster()) {
        const std::string n = std::to_string(c.number);
        const int shift = figureShift(c);
        for (int f = 0; f < c.normalCount; ++f)
            out.addArt("CharacterLayer_Ch_" + n + "_" + std::to_string(f) + ".png", "cards",
                       card(c, renderCharacter(c, standingPose(c, f)), shift));
        for (int f = 0; f < c.poseCount; ++f)
            out.addArt("CharacterLayer_Ch_" + n + "_Action_" + std::to_string(f) + ".png", "cards",
                       card(c, renderCharacter(c, victoryPose(c, f)), shift));
        out.addArt("CharacterLayer_ChCopy_" + n + ".png", "cards", unlockFlash(c, shift));
        const std::string flagName = "CharacterLayer_CountryIcon_" + c.countryIcon + ".png";
        if (!out.has(flagName)) {
            // Throws if the icon text does not start with a number.
            const int id = std::stoi(c.countryIcon);
            // icons of the soldiers shown at scale 1 are stored enlarged
            if (id >= 10)
                out.addEnlarged(flagName, "cards", flag(id));
            else
                out.addArt(flagName, "cards", flag(id));
        }
        const std::string starName = "CharacterLayer_CountryIcon_Star_a" + c.starIcon + ".png";
        if (!out.has(starName)) out.addArt(starName, "cards", starBadge(std::stoi(c.starIcon)));
    }
    // Four frames, one for each colour in the question mark's cycle.
    for (int f = 0; f < 4; ++f)
        out.addArt("CharacterLayer_Ch_99_" + std::to_string(f) + ".png", "cards", randomCard(f));
    out.addEnlarged("CharacterLayer_CountryIcon_99.png", "cards", flag(9));
}

}  // namespace assetgen
