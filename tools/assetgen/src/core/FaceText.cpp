/*
 * Renders one line of text with a 16-pixel TrueType face and styles it. mask() has SDL_ttf draw
 * the line and reduces it to lit or clear pixels; renderFaceText() then thickens, trims and
 * colours them and hands the result to withShadowAndOutline(). The fonts are opened on first use
 * and shared by later calls. Failures to load or render are thrown as runtime_error.
 */
#include "FaceText.h"

#include <SDL2/SDL_ttf.h>

#include <memory>
#include <stdexcept>

#include "SystemFonts.h"

namespace assetgen {
namespace {

constexpr int kFacePixels = 16;  // both faces are drawn on a 16-pixel grid

struct CloseFont {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

// Opens both fonts on the first call, whichever script is asked for. If that throws, the static
// stays unset and the next call tries again. The pointer remains owned by the static, so callers
// must not close it.
TTF_Font* face(Script script) {
    struct Faces {
        Faces() {
            if (TTF_WasInit() == 0 && TTF_Init() != 0) throw std::runtime_error(TTF_GetError());
            korean.reset(TTF_OpenFont(kUnifontFile, kFacePixels));
            japanese.reset(TTF_OpenFont(kDotGothicFile, kFacePixels));
            if (!korean || !japanese) throw std::runtime_error(std::string("face text: ") + TTF_GetError());
            TTF_SetFontHinting(korean.get(), TTF_HINTING_MONO);
            TTF_SetFontHinting(japanese.get(), TTF_HINTING_MONO);
        }
        std::unique_ptr<TTF_Font, CloseFont> korean, japanese;
    };
    static Faces faces;
    return script == Script::Korean ? faces.korean.get() : faces.japanese.get();
}

// The lit pixels of the line in white, cropped to its ink.
Canvas mask(std::string_view utf8, Script script) {
    // A string_view need not end in a zero byte, which SDL_ttf's C string requires, hence the
    // copy.
    const std::string text(utf8);
    SDL_Surface* raw = TTF_RenderUTF8_Solid(face(script), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw) throw std::runtime_error(std::string("face text: ") + TTF_GetError());
    // The solid renderer returns palette indices; RGBA32 fixes the byte order, so byte 3 of a
    // pixel is its alpha on any machine.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) throw std::runtime_error("face text: cannot convert the line");
    Canvas c(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are pitch bytes apart, which can be more than width * 4.
        const auto* row = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] >= 128) c.set(x, y, Color{255, 255, 255, 255});
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    // keep the line's own advance sideways, crop only the empty rows
    const Rect ink = c.opaqueBounds();
    if (ink.empty()) return Canvas(1, 1);
    return c.cropped({0, ink.y, c.width(), ink.h});
}

}  // namespace

Canvas renderFaceText(std::string_view utf8, Script script, const TextStyle& style) {
    Canvas lit = mask(utf8, script);
    if (style.bold) {
        // One column wider, so the last column has room for its right-hand copy.
        Canvas wide(lit.width() + 1, lit.height());
        for (int y = 0; y < lit.height(); ++y)
            for (int x = 0; x < lit.width(); ++x)
                if (lit.opaque(x, y)) {
                    wide.set(x, y, Color{255, 255, 255, 255});
                    wide.set(x + 1, y, Color{255, 255, 255, 255});
                }
        lit = wide;
    }
    const Rect ink = lit.opaqueBounds();
    // Trims the sides that mask() kept; this follows the bold step so that the added column counts
    // as ink.
    const Canvas trimmed = ink.empty() ? lit : lit.cropped({ink.x, 0, ink.w, lit.height()});
    const int pad = style.outline.a ? 1 : 0;
    const int shadow = style.shadow.a ? 1 : 0;
    // A 10 × 12 text with outline and shadow needs 10 + 2 + 1 = 13 by 15 pixels.
    const int w = trimmed.width() + 2 * pad + shadow, h = trimmed.height() + 2 * pad + shadow;
    Canvas glyphs(w, h);
    const int rows = trimmed.height();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < trimmed.width(); ++x)
            if (trimmed.opaque(x, y)) {
                // Runs from 0 in the top row to 1 in the bottom row; a single row takes 0 and
                // avoids dividing by zero.
                const double t = rows > 1 ? double(y) / (rows - 1) : 0;
                glyphs.set(x + pad, y + pad,
                           style.fillBottom.a ? mix(style.fill, style.fillBottom, t) : style.fill);
            }
    return withShadowAndOutline(glyphs, style);
}

}  // namespace assetgen
