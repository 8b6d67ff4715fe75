#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// A glyph made of lit square pixels, as rows of '#' from the top; the bottom row sits `drop`
// pixels below the baseline.
struct PixelGlyph {
    char32_t code = 0;
    std::vector<std::string> rows;
    int drop = 0;
    int advance = 0;  // in pixels
};

// The vertical metrics of a pixel face, in pixels.
struct PixelFaceMetrics {
    int em = 8;  // pixels per point size
    int ascent = 7;
    int descent = 1;
    int lineGap = 1;
};

// A minimal TrueType font whose outlines are the glyphs' pixels as squares (neighbouring pixels
// merged into rectangles), with a BMP character map. Deterministic: no time stamps.
std::vector<unsigned char> pixelTrueType(const std::string& family, const PixelFaceMetrics& metrics,
                                         const std::vector<PixelGlyph>& glyphs);

}  // namespace assetgen
