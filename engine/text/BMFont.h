#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// A bitmap font in the BMFont text format (info, common, page, chars, char and kerning lines).
struct BMFont {
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // in its page, pixels from the top left
        int xoffset = 0, yoffset = 0;             // of the picture from the pen, y down from the line top
        int xadvance = 0;
        int page = 0;
    };

    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    std::map<int, std::string> pages;  // id -> picture file, relative to the font file
    std::map<char32_t, Glyph> glyphs;
    std::map<std::pair<char32_t, char32_t>, int> kernings;

    const Glyph* glyph(char32_t c) const;
    int kerning(char32_t left, char32_t right) const;
};

// Null for text that is not a usable font (no common line, no page, a number that is not
// one, a glyph on a page that is not declared); `error` then says why. Never throws.
std::optional<BMFont> parseBMFont(std::string_view text, std::string* error = nullptr);

}  // namespace engine
