#include "Fonts.h"

#include <sstream>
#include <string>
#include <vector>

#include "core/Palette.h"
#include "core/PixelFont.h"
#include "core/Plist.h"
#include "gameplay/Gameplay.h"

#include "core/SystemFonts.h"
#include "fonts/TrueType.h"

namespace assetgen {
namespace {

struct BitmapGlyph {
    int id;
    Canvas pixels;
    int yoffset;
    int xadvance;
};

// Thickens the outline ring to `width` pixels.
void thickOutline(Canvas& c, Color col, int width) {
    for (int i = 0; i < width; ++i) c.outline(col, i % 2 == 1);
}

Canvas glyphPicture(char32_t ch, int scale, int outline, bool bevel) {
    const PixelFont& font = PixelFont::standard();
    const Glyph& g = font.glyph(ch);
    Canvas c(g.width * scale + 2 * outline, font.lineHeight() * scale + 2 * outline);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.on(x, y)) {
                // a bevel: the top rows of every stroke lighter, the bottom darker, still neutral so the
                // label colour tints the whole glyph
                const bool top = !g.on(x, y - 1), bottom = !g.on(x, y + 1);
                Color col = pal::kWhite;
                if (bevel && bottom) col = Color{196, 196, 204};
                if (bevel && top) col = Color{255, 255, 255};
                c.rect(outline + x * scale, outline + y * scale, scale, scale, col);
            }
    thickOutline(c, pal::kOutline, outline);
    return c;
}

struct Packed {
    Canvas page;
    std::vector<Rect> rects;
};

Packed pack(const std::vector<BitmapGlyph>& glyphs, int width) {
    Packed p;
    int x = 1, y = 1, row = 0;
    for (const auto& g : glyphs) {
        if (x + g.pixels.width() + 1 > width) {
            x = 1;
            y += row + 2;
            row = 0;
        }
        p.rects.push_back({x, y, g.pixels.width(), g.pixels.height()});
        x += g.pixels.width() + 2;
        row = std::max(row, g.pixels.height());
    }
    int height = 1;
    while (height < y + row + 1) height *= 2;
    p.page = Canvas(width, height);
    for (size_t i = 0; i < glyphs.size(); ++i)
        p.page.blitReplace(glyphs[i].pixels, p.rects[i].x, p.rects[i].y);
    return p;
}

void writeFont(AssetSet& out, const std::string& face, const std::string& stem,
               const std::vector<BitmapGlyph>& glyphs, int lineHeight, int base, int size) {
    const Packed p = pack(glyphs, 512);
    std::ostringstream fnt;
    fnt << "info face=\"" << face << "\" size=" << size
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=2,2 "
           "outline=0\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << p.page.width()
        << " scaleH=" << p.page.height()
        << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    fnt << "page id=0 file=\"" << stem << ".png\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const auto& g = glyphs[i];
        const Rect& r = p.rects[i];
        const bool empty = g.id == ' ';
        fnt << "char id=" << g.id << " x=" << r.x << " y=" << r.y << " width=" << (empty ? 0 : r.w)
            << " height=" << (empty ? 0 : r.h) << " xoffset=0 yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    fnt << "kernings count=0\n";
    out.addArt(stem + ".png", "fonts", p.page);
    out.addText(stem + ".fnt", fnt.str());
}

void kestrel(AssetSet& out) {
    // Each font pixel is 6 × 6 texels with a 3-texel outline: at the game's 0.7 scale a font pixel
    // covers about one art pixel.
    const int scale = 6, outline = 3;
    std::vector<BitmapGlyph> glyphs;
    for (int id = 32; id < 127; ++id) {
        if (id == '\\') {
            // the coin that precedes every amount
            const Canvas coin = coinArt(0).scaled(6);
            glyphs.push_back({id, coin, 3, coin.width() + 4});
            continue;
        }
        if (id >= 'a' && id <= 'z') continue;  // drawn as capitals below
        const Canvas pic = glyphPicture(static_cast<char32_t>(id), scale, outline, true);
        glyphs.push_back({id, pic, 0, pic.width() - outline});
    }
    for (int id = 'a'; id <= 'z'; ++id) {
        const Canvas pic = glyphPicture(static_cast<char32_t>(id), scale, outline, true);
        glyphs.push_back({id, pic, 0, pic.width() - outline});
    }
    writeFont(out, "Kestrel Dot", "Kestrel_Dot_Font", glyphs, 52, 48, 48);
}

void numberFont(AssetSet& out) {
    // big countdown digits
    const int scale = 8, outline = 4;
    std::vector<BitmapGlyph> glyphs;
    glyphs.push_back({' ', Canvas(1, 1), 0, 32});
    for (char ch : std::string("0123456789+-:.%x")) {
        const Canvas pic = glyphPicture(static_cast<char32_t>(ch), scale, outline, true);
        glyphs.push_back({static_cast<unsigned char>(ch), pic, 0, pic.width() - outline + 2});
    }
    writeFont(out, "Valcrest Numbers", "NumberFont", glyphs, 68, 64, 64);
}

// The pixel glyphs of Latin and Cyrillic as TrueType glyphs, small letters drawn as capitals.
std::vector<PixelGlyph> pixelGlyphs() {
    const PixelFont& font = PixelFont::standard();
    std::vector<PixelGlyph> out;
    auto add = [&](char32_t code, const Glyph& g) {
        out.push_back({code, g.rows, g.baselineDrop, g.width + 1});
    };
    for (char32_t c : font.characters()) {
        // Hangul and Kana come from the faces made for them
        if (c >= 0x2000) continue;
        add(c, font.glyph(c));
    }
    for (char32_t c = U'a'; c <= U'z'; ++c) add(c, font.glyph(c));
    for (char32_t c = U'а'; c <= U'я'; ++c)
        if (font.has(c)) add(c, font.glyph(c));
    if (font.has(U'ё')) add(U'ё', font.glyph(U'ё'));
    return out;
}

}  // namespace

void makeFonts(AssetSet& out) {
    kestrel(out);
    numberFont(out);
    out.addCopy("fonts/unifont.otf", kUnifontFile);
    out.addCopy("fonts/DotGothic16-Regular.ttf", kDotGothicFile);
    // Two faces of the same square pixels: Block's capitals fill the point size (7 of 8 pixels),
    // Dot keeps the half-em letters that the texts' boxes were laid out for (12 pixels an em).
    const std::vector<PixelGlyph> glyphs = pixelGlyphs();
    out.addFile("fonts/ValcrestBlock.ttf", pixelTrueType("Valcrest Block", {8, 7, 1, 1}, glyphs));
    out.addFile("fonts/ValcrestDot.ttf", pixelTrueType("Valcrest Dot", {12, 9, 2, 2}, glyphs));
    // Each name lists its faces in order; a letter comes from the first face that has it
    // (Hangul from unifont).
    PlistDict table;
    table.strings("8bit_Wonder.ttf", {"ValcrestBlock.ttf", "unifont.otf"})
        .strings("DungGeunMo.ttf", {"ValcrestDot.ttf", "unifont.otf"})
        .strings("Shadow9.ttf", {"ValcrestDot.ttf", "unifont.otf"})
        .strings("irohamaru-mikami-Medium.ttf", {"DotGothic16-Regular.ttf", "unifont.otf"});
    out.addText("fonts/fonts.plist", table.toXml());
}

}  // namespace assetgen
