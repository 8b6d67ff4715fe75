#include "engine/text/FontLibrary.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Plist.h"
#include "engine/text/BMFont.h"

namespace engine {

namespace {

constexpr const char* kAliasTable = "fonts/fonts.plist";

uint32_t packed(Color4B c) {
    return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
}

// Renders one glyph as RGBA32 (owned by the caller), or null.
SDL_Surface* renderGlyph(TTF_Font* font, char32_t c, Color4B color, bool aliased) {
    const SDL_Color sdl{color.r, color.g, color.b, color.a};
    SDL_Surface* raw =
        aliased ? TTF_RenderGlyph32_Solid(font, c, sdl) : TTF_RenderGlyph32_Blended(font, c, sdl);
    if (!raw) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // Solid glyphs carry no alpha of their own: the text colour's alpha applies to the letter.
    if (rgba && aliased && color.a != 255) {
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            auto* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) row[x * 4 + 3] = uint8_t(row[x * 4 + 3] * color.a / 255);
        }
        SDL_UnlockSurface(rgba);
    }
    return rgba;
}

bool drawsNothing(char32_t c) {
    return c < 0x20 || c == U' ' || c == 0xA0 || c == 0x3000 || c == 0x7F;
}

}  // namespace

// ---- Font

void Font::CloseFace::operator()(TTF_Font* face) const {
    TTF_CloseFont(face);
}

namespace {

TTF_Font* openFace(const std::string& path, int pixels) {
    return TTF_OpenFont(path.c_str(), pixels);
}

}  // namespace

std::unique_ptr<Font> Font::open(const std::string& path, int pixels, std::string label) {
    Face plain(openFace(path, pixels));
    if (!plain) return nullptr;
    return std::unique_ptr<Font>(new Font(path, pixels, std::move(label), std::move(plain)));
}

Font::Font(std::string path, int pixels, std::string label, Face plain)
    : _path(std::move(path)), _pixels(pixels), _label(std::move(label)), _plain(std::move(plain)) {}

Font::~Font() = default;

TTF_Font* Font::outlined(int width) {
    auto [it, fresh] = _outlined.try_emplace(width);
    if (fresh) {
        it->second.reset(openFace(_path, _pixels));
        if (it->second) {
            TTF_SetFontOutline(it->second.get(), width);
        } else {
            logError(format("Cannot open font %s for an outline: %s", _label.c_str(), TTF_GetError()));
        }
    }
    return it->second.get();
}

int Font::height() const {
    return TTF_FontHeight(_plain.get());
}

int Font::lineSkip() const {
    return TTF_FontLineSkip(_plain.get());
}

float Font::advance(char32_t c) {
    if (c < 0x20) return 0;  // line breaks and other controls take no room
    if (auto it = _advances.find(c); it != _advances.end()) return it->second;
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(_plain.get(), c, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
    return _advances[c] = float(advance);
}

float Font::kerning(char32_t left, char32_t right) {
    if (left < 0x20 || right < 0x20) return 0;
    const std::pair pair{left, right};
    if (auto it = _kernings.find(pair); it != _kernings.end()) return it->second;
    return _kernings[pair] = float(TTF_GetFontKerningSizeGlyphs32(_plain.get(), left, right));
}

Ref<Texture> Font::glyph(char32_t c, Color4B color, int outlineWidth, Color4B outlineColor, bool aliased) {
    if (drawsNothing(c)) return nullptr;
    outlineWidth = std::max(0, outlineWidth);
    const Key key{c, packed(color), outlineWidth, outlineWidth > 0 ? packed(outlineColor) : 0, aliased};
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

    SDL_Surface* picture = renderGlyph(_plain.get(), c, color, aliased);
    TTF_Font* outlineFace = picture && outlineWidth > 0 ? outlined(outlineWidth) : nullptr;
    if (outlineFace) {
        // The outlined glyph is the plain cell grown by the width on every side; the letter
        // goes on top of it at (width, width).
        SDL_Surface* outline = renderGlyph(outlineFace, c, outlineColor, aliased);
        if (outline) {
            SDL_Rect at{outlineWidth, outlineWidth, picture->w, picture->h};
            SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(picture, nullptr, outline, &at);
            SDL_FreeSurface(picture);
            picture = outline;
        }
    }
    Ref<Texture> texture;
    if (picture) {
        const size_t row = size_t(picture->w) * 4;
        std::vector<uint8_t> pixels(row * size_t(picture->h));
        SDL_LockSurface(picture);
        for (int y = 0; y < picture->h; ++y)
            std::memcpy(pixels.data() + row * size_t(y),
                        static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch, row);
        SDL_UnlockSurface(picture);
        texture = make<Texture>(picture->w, picture->h, std::move(pixels),
                                format("%s U+%04X", _label.c_str(), unsigned(c)));
        texture->setAliased(aliased);
        SDL_FreeSurface(picture);
    }
    _glyphs[key] = texture;
    return texture;
}

// ---- FontLibrary

FontLibrary::FontLibrary(const Assets& assets) : _assets(assets) {
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) logError(format("Cannot start the font renderer: %s", TTF_GetError()));
}

FontLibrary::~FontLibrary() {
    _fonts.clear();
    if (_ttfReady) TTF_Quit();
}

void FontLibrary::loadAliases() {
    _aliases.emplace();
    const auto table = _assets.find(kAliasTable);
    if (!table) {
        logWarning(format("Font table not found: %s", kAliasTable));
        _assets.reportMissing(kAliasTable);
        return;
    }
    const Value root = readPlistFile(*table);
    if (root.type() != Value::Type::Map) {
        logError(format("Font table %s is not a dictionary", kAliasTable));
        return;
    }
    for (const auto& [name, file] : root.asValueMap())
        if (file.type() == Value::Type::String) (*_aliases)[name] = file.asString();
}

std::optional<std::string> FontLibrary::resolve(const std::string& name) {
    if (!_aliases) loadAliases();
    std::vector<std::string> candidates;
    if (auto it = _aliases->find(name); it != _aliases->end()) {
        if (std::filesystem::path(it->second).is_absolute()) {
            candidates.push_back(it->second);
        } else {
            candidates.push_back("fonts/" + it->second);
            candidates.push_back(it->second);
        }
    } else {
        candidates.push_back(name);
        candidates.push_back("fonts/" + name);
    }
    for (const std::string& candidate : candidates)
        if (auto path = _assets.find(candidate)) return path->string();
    return std::nullopt;
}

Font* FontLibrary::get(const std::string& name, float size) {
    if (!_ttfReady) return nullptr;
    const int pixels = std::max(1, int(std::lround(size)));
    auto [known, fresh] = _byName.try_emplace({name, pixels}, nullptr);
    if (!fresh) return known->second;
    const auto file = resolve(name);
    if (!file) {
        reportMissing(name);
        return nullptr;
    }
    auto [it, opened] = _fonts.try_emplace({*file, pixels});
    if (opened) {
        it->second = Font::open(*file, pixels, format("%s@%d", name.c_str(), pixels));
        if (!it->second)
            logError(format("Cannot open font %s (%s): %s", name.c_str(), file->c_str(), TTF_GetError()));
    }
    return known->second = it->second.get();
}

// Several names may stand for one file: a missing file is logged once, by its own name.
void FontLibrary::reportMissing(const std::string& name) {
    const auto alias = _aliases->find(name);
    const std::string file = alias != _aliases->end() ? alias->second : name;
    if (!_reported.insert(file).second) return;
    if (file == name) {
        logWarning("Font not found: " + name);
    } else {
        logWarning(format("Font not found: %s (the file for %s)", file.c_str(), name.c_str()));
    }
    _assets.reportMissing(file);
}

std::shared_ptr<const BMFont> FontLibrary::bitmapFont(const std::string& fntFile) {
    auto [it, fresh] = _bitmapFonts.try_emplace(fntFile);
    if (!fresh) return it->second;
    const auto text = _assets.read(fntFile);  // logs a missing file
    if (!text) return nullptr;
    std::string why;
    if (auto font = parseBMFont(*text, &why)) {
        it->second = std::make_shared<const BMFont>(std::move(*font));
    } else {
        logError(format("Bitmap font %s is malformed: %s", fntFile.c_str(), why.c_str()));
    }
    return it->second;
}

// ---- the stage's accessor

FontLibrary& Stage::fonts() {
    if (!_fonts) _fonts = std::make_shared<FontLibrary>(assets());
    return *_fonts;
}

}  // namespace engine
