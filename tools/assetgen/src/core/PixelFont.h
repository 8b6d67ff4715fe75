#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Canvas.h"

namespace assetgen {

std::u32string utf8Decode(std::string_view s);

struct Glyph {
    int width = 0;
    int height = 0;
    int baselineDrop = 0;  // rows below the baseline of a 7-row glyph (small kana sit low)
    std::vector<std::string> rows;
    bool on(int x, int y) const { return y >= 0 && y < height && x >= 0 && x < width && rows[y][x] == '#'; }
};

// The small pixel font used for every text baked into a picture: Latin capitals, digits,
// punctuation, Cyrillic capitals and the few Hangul and Kana glyphs of the localised titles.
class PixelFont {
public:
    static const PixelFont& standard();

    const Glyph& glyph(char32_t c) const;
    bool has(char32_t c) const;
    int lineHeight() const { return 7; }
    // Every character drawn, capitals only (small letters are drawn as capitals).
    std::vector<char32_t> characters() const;
    // Width in font pixels of a single line, `spacing` pixels between glyphs.
    int textWidth(std::u32string_view text, int spacing = 1) const;
    int textWidth(std::string_view utf8, int spacing = 1) const {
        return textWidth(utf8Decode(utf8), spacing);
    }
    // Draws one line with its top-left corner at (x, y); each font pixel is a scale × scale block.
    void draw(Canvas& dst, int x, int y, std::u32string_view text, Color c, int spacing = 1,
              int scale = 1) const;
    void draw(Canvas& dst, int x, int y, std::string_view utf8, Color c, int spacing = 1,
              int scale = 1) const {
        draw(dst, x, y, utf8Decode(utf8), c, spacing, scale);
    }

private:
    PixelFont();
    std::vector<std::pair<char32_t, Glyph>> glyphs_;
    Glyph blank_;
};

// A text rendered onto its own canvas: fill colour, optional 1-pixel outline and drop shadow.
struct TextStyle {
    Color fill;
    Color outline = kClear;
    Color shadow = kClear;
    int scale = 1;
    int spacing = 1;
    Color fillBottom = kClear;  // when set, the fill fades to this colour towards the bottom rows
    bool bold = false;          // face text only: each lit pixel lights its right neighbour too
};

Canvas renderText(std::string_view utf8, const TextStyle& style);
// Filled glyphs, drawn with a pixel of room on each side for the outline and one more right and
// below for the shadow, with the style's shadow and outline laid under them.
Canvas withShadowAndOutline(const Canvas& glyphs, const TextStyle& style);

}  // namespace assetgen
