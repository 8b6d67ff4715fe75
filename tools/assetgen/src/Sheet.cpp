/*
 * Draws a contact sheet in two passes. The first picks the matching pictures, scales each one and
 * flows them left to right into rows, recording positions in cells. Only then is the sheet's size
 * known, so the canvas is created and the second pass paints backgrounds, pictures and labels at
 * those positions.
 */
#include "Sheet.h"

#include <algorithm>

#include "core/Palette.h"
#include "core/PixelFont.h"

namespace assetgen {
namespace {

// Glob match with '*' standing for any run of characters.
bool globMatch(const char* pat, const char* s) {
    if (*pat == 0) return *s == 0;
    if (*pat == '*') return globMatch(pat + 1, s) || (*s && globMatch(pat, s + 1));
    return *s == *pat && globMatch(pat + 1, s + 1);
}

// Nearest-neighbour scaling: each output pixel looks up its source pixel. A 64-pixel width at
// scale 3 and divisor 2 gives 96, and x = 95 reads column 63. The divisor must not be zero.
Canvas atScreenSize(const Picture& p, int divisor) {
    const int w = std::max(1, p.pixels.width() * p.screenScale / divisor);
    const int h = std::max(1, p.pixels.height() * p.screenScale / divisor);
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.set(x, y, p.pixels.at(x * divisor / p.screenScale, y * divisor / p.screenScale));
    return out;
}

}  // namespace

int makeContactSheet(const AssetSet& assets, const std::string& kind, int divisor, Canvas& sheet) {
    std::vector<const Picture*> chosen;
    const bool byName = kind.rfind("name:", 0) == 0;
    const std::string prefix = byName ? kind.substr(5) : std::string();
    // A plain kind also takes its underscore variants: "block" matches "block_red" but not
    // "blocks".
    for (const auto& p : assets.pictures())
        if (byName ? globMatch((prefix + "*").c_str(), p.name.c_str())
                   : (p.kind == kind || p.kind.rfind(kind + "_", 0) == 0))
            chosen.push_back(&p);
    // With no match the caller's sheet is left untouched.
    if (chosen.empty()) return 0;

    const PixelFont& font = PixelFont::standard();
    const int maxWidth = 1600, gap = 8, labelH = 10;
    struct Cell {
        Canvas pic;
        std::string label;
        int x, y;
    };
    std::vector<Cell> cells;
    int x = gap, y = gap, rowH = 0, width = 0;
    for (const Picture* p : chosen) {
        Canvas pic = atScreenSize(*p, divisor);
        std::string label = p->name.substr(0, p->name.size() - (p->name.size() > 4 ? 4 : 0));
        const int cellW = std::max(pic.width(), font.textWidth(label));
        // The x > gap test stops a picture wider than the limit from wrapping out of an empty row;
        // the sheet grows past 1600 instead.
        if (x + cellW + gap > maxWidth && x > gap) {
            x = gap;
            y += rowH + labelH + gap;
            rowH = 0;
        }
        cells.push_back({pic, label, x, y});
        x += cellW + gap;
        rowH = std::max(rowH, pic.height());
        width = std::max(width, x);
    }
    const int height = y + rowH + labelH + gap;
    sheet = Canvas(width, height, Color{60, 60, 72});
    for (const auto& c : cells) {
        // checkerboard under each picture shows its transparent pixels
        for (int yy = 0; yy < c.pic.height(); ++yy)
            for (int xx = 0; xx < c.pic.width(); ++xx)
                sheet.set(c.x + xx, c.y + yy,
                          ((xx / 8 + yy / 8) % 2) ? Color{150, 150, 160} : Color{120, 120, 132});
        sheet.blit(c.pic, c.x, c.y);
        font.draw(sheet, c.x, c.y + c.pic.height() + 2, c.label, pal::kWhite);
    }
    return static_cast<int>(cells.size());
}

}  // namespace assetgen
