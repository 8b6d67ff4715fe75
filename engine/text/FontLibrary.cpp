/*
 * Opens TrueType faces through SDL_ttf, renders their glyphs into textures and caches both; bitmap
 * fonts are parsed and cached here too. FontLibrary::get() turns a name and size into a Font by
 * way of the alias table. A Font is a chain of faces: for each character the first face that has
 * it does the measuring and drawing. Failed lookups are cached as null, so repeated requests stay
 * cheap and quiet. Faces have to be closed before TTF_Quit(), which the library's destructor sees
 * to.
 */
#include "engine/text/FontLibrary.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Plist.h"
#include "engine/text/BMFont.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

constexpr const char* kAliasTable = "fonts/fonts.plist";

// Gives each colour its own number for the glyph key, red in the highest byte: opaque red is
// 0xFF0000FF.
uint32_t packed(Color4B c) {
    return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
}

// Renders one glyph as RGBA32 (owned by the caller), or null.
SDL_Surface* renderGlyph(TTF_Font* font, char32_t c, Color4B color, bool aliased) {
    const SDL_Color sdl{color.r, color.g, color.b, color.a};
    // Solid gives hard edges for pixel looks, Blended gives smooth ones.
    SDL_Surface* raw =
        aliased ? TTF_RenderGlyph32_Solid(font, c, sdl) : TTF_RenderGlyph32_Blended(font, c, sdl);
    if (!raw) return nullptr;
    // Solid glyphs come as 8-bit palette surfaces. RGBA32 puts the bytes in the order R, G, B, A
    // on every platform, which the loop below and Texture rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // Solid glyphs carry no alpha of their own: the text colour's alpha applies to the letter.
    if (rgba && aliased && color.a != 255) {
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            // Rows are stepped by pitch, since a surface may pad them beyond 4 bytes per pixel.
            auto* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
            // With a colour alpha of 128, an opaque pixel gets 255 * 128 / 255 = 128 and a clear
            // one stays 0.
            for (int x = 0; x < rgba->w; ++x) row[x * 4 + 3] = uint8_t(row[x * 4 + 3] * color.a / 255);
        }
        SDL_UnlockSurface(rgba);
    }
    return rgba;
}

// Control characters and the plain, no-break and ideographic spaces. glyph() skips these, while
// advance() still measures the spaces.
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

// The order of `paths` is the order of preference. A file that fails to open is logged and left
// out; the result is null only when none opens, so the constructor can count on a first face.
std::unique_ptr<Font> Font::open(const std::vector<std::string>& paths, int pixels, std::string label) {
    std::vector<Member> faces;
    for (const std::string& path : paths) {
        Face plain(openFace(path, pixels));
        if (plain) {
            faces.push_back({path, std::move(plain), {}});
        } else {
            logError(format("Cannot open font %s (%s): %s", label.c_str(), path.c_str(), TTF_GetError()));
        }
    }
    if (faces.empty()) return nullptr;
    return std::unique_ptr<Font>(new Font(pixels, std::move(label), std::move(faces)));
}

Font::Font(int pixels, std::string label, std::vector<Member> faces)
    : _pixels(pixels), _label(std::move(label)), _faces(std::move(faces)) {
    // The chain takes the largest value of each metric, so that letters of any face fit the same
    // cell.
    for (const Member& face : _faces) {
        _ascent = std::max(_ascent, TTF_FontAscent(face.plain.get()));
        // SDL_ttf gives the descent as a negative number below the baseline: -5 counts as 5 here.
        _descent = std::max(_descent, -TTF_FontDescent(face.plain.get()));
        _lineSkip = std::max(_lineSkip, TTF_FontLineSkip(face.plain.get()));
        _height = std::max(_height, TTF_FontHeight(face.plain.get()));
    }
    // a chain's cell holds every face's ascent and descent on the common baseline
    if (_faces.size() > 1) _height = std::max(_height, _ascent + _descent);
    // A taller fallback (Hangul) keeps the first face's gap between lines.
    TTF_Font* first = _faces.front().plain.get();
    // With a first face of height 20 and line skip 22 the gap is 2. If the chain's ascent and
    // descent come to 18 + 7 = 25, lines are then at least 27 apart. A single face keeps its own
    // line skip.
    const int gap = std::max(0, TTF_FontLineSkip(first) - TTF_FontHeight(first));
    if (_faces.size() > 1) _lineSkip = std::max(_lineSkip, _height + gap);
}

Font::~Font() = default;

// Earlier faces win. If no face has the character, the first one is used, so callers get a face in
// every case; provides() tells whether it was really found.
Font::Member& Font::faceFor(char32_t c) {
    for (Member& face : _faces)
        if (TTF_GlyphIsProvided32(face.plain.get(), c)) return face;
    return _faces.front();
}

bool Font::provides(char32_t c) const {
    for (const Member& face : _faces)
        if (TTF_GlyphIsProvided32(face.plain.get(), c)) return true;
    return false;
}

// The outline width is a setting of the open TTF_Font itself, so each width gets its own copy of
// the face and the plain one stays fit for measuring. A copy that fails to open stays in the map
// as null and is neither tried nor logged again.
TTF_Font* Font::outlined(Member& face, int width) {
    auto [it, fresh] = face.outlined.try_emplace(width);
    if (fresh) {
        it->second.reset(openFace(face.path, _pixels));
        if (it->second) {
            TTF_SetFontOutline(it->second.get(), width);
        } else {
            logError(format("Cannot open font %s for an outline: %s", _label.c_str(), TTF_GetError()));
        }
    }
    return it->second.get();
}

int Font::height() const {
    return _height;
}

int Font::lineSkip() const {
    return _lineSkip;
}

float Font::advance(char32_t c) {
    if (c < 0x20) return 0;  // line breaks and other controls take no room
    if (auto it = _advances.find(c); it != _advances.end()) return it->second;
    int minx, maxx, miny, maxy, advance = 0;
    // Measured on the plain face, so an outline does not widen the text. A failed measurement
    // counts as 0 and is cached like a real one.
    if (TTF_GlyphMetrics32(faceFor(c).plain.get(), c, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
    return _advances[c] = float(advance);
}

float Font::kerning(char32_t left, char32_t right) {
    if (left < 0x20 || right < 0x20) return 0;
    const std::pair pair{left, right};
    if (auto it = _kernings.find(pair); it != _kernings.end()) return it->second;
    Member& face = faceFor(left);
    // Kerning belongs to a single face, so letters drawn from two different faces get none.
    // Comparing addresses works because faceFor() returns references into _faces.
    if (&face != &faceFor(right)) return _kernings[pair] = 0;
    return _kernings[pair] = float(TTF_GetFontKerningSizeGlyphs32(face.plain.get(), left, right));
}

namespace {

// Moves a letter of a face whose ascent is `ascent` onto the chain's baseline, in a picture
// `height` rows tall (plus `outline` rows on each side).
SDL_Surface* onBaseline(SDL_Surface* picture, int ascent, int chainAscent, int height, int outline) {
    // With a chain ascent of 20 and a face ascent of 16 the letter moves down 4 rows. The outline
    // needs no term here, since picture and cell both carry its rows above the letter.
    const int drop = chainAscent - ascent;
    // Takes over `picture`: the caller gets back either the same surface or a new one, and in the
    // second case the old one is freed.
    if (drop == 0 && picture->h == height + 2 * outline) return picture;
    SDL_Surface* placed = SDL_CreateRGBSurfaceWithFormat(0, picture->w, std::max(height + 2 * outline, 1), 32,
                                                         SDL_PIXELFORMAT_RGBA32);
    // If no surface can be made, a letter at the wrong height is still better than none.
    if (!placed) return picture;
    SDL_FillRect(placed, nullptr, 0);
    // Copies colour and alpha exactly as they are; blending onto the clear surface would alter the
    // soft edges.
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_Rect at{0, drop, picture->w, picture->h};
    SDL_BlitSurface(picture, nullptr, placed, &at);
    SDL_FreeSurface(picture);
    return placed;
}

}  // namespace

Ref<Texture> Font::glyph(char32_t c, Color4B color, int outlineWidth, Color4B outlineColor, bool aliased) {
    if (drawsNothing(c)) return nullptr;
    // Negative widths count as no outline.
    outlineWidth = std::max(0, outlineWidth);
    // Without an outline its colour goes into the key as 0, so looks that differ only in that
    // unused colour share one texture.
    const Key key{c, packed(color), outlineWidth, outlineWidth > 0 ? packed(outlineColor) : 0, aliased};
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

    Member& face = faceFor(c);
    SDL_Surface* picture = renderGlyph(face.plain.get(), c, color, aliased);
    // A null here, whether from a failed letter, no outline or a face that would not open, leaves
    // the plain letter as it is.
    TTF_Font* outlineFace = picture && outlineWidth > 0 ? outlined(face, outlineWidth) : nullptr;
    int grown = 0;
    if (outlineFace) {
        // The outlined glyph is the plain cell grown by the width on every side; the letter
        // goes on top of it at (width, width).
        SDL_Surface* outline = renderGlyph(outlineFace, c, outlineColor, aliased);
        // Only when the outline was really rendered does it replace the letter's surface.
        // Otherwise `grown` stays 0 and the cell height below is worked out for the plain letter.
        if (outline) {
            SDL_Rect at{outlineWidth, outlineWidth, picture->w, picture->h};
            // Blending lets the outline show through the letter's soft edges and around it.
            SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(picture, nullptr, outline, &at);
            SDL_FreeSurface(picture);
            picture = outline;
            grown = outlineWidth;
        }
    }
    if (picture && _faces.size() > 1)
        picture = onBaseline(picture, TTF_FontAscent(face.plain.get()), _ascent, height(), grown);
    Ref<Texture> texture;
    if (picture) {
        // Texture wants exactly width * height * 4 bytes, so rows are copied one at a time without
        // the surface's padding.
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
    // A failed glyph is stored as null too, so it is not rendered again on each request.
    _glyphs[key] = texture;
    return texture;
}

// ---- FontLibrary

FontLibrary::FontLibrary(const Assets& assets) : _assets(assets) {
    // When this fails get() returns null for every font, but bitmap fonts, which do not need
    // SDL_ttf, still work.
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) logError(format("Cannot start the font renderer: %s", TTF_GetError()));
}

FontLibrary::~FontLibrary() {
    // Members are destroyed only after this body has run, so without the clear() the faces would
    // be closed after TTF_Quit().
    _fonts.clear();
    if (_ttfReady) TTF_Quit();
}

void FontLibrary::loadAliases() {
    // Marks the table as loaded before anything can fail. A missing or malformed table then counts
    // as an empty one and is not looked for again.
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
    for (const auto& [name, file] : root.asValueMap()) {
        // A string makes a chain of one face, an array a chain in its own order. Array items that
        // are not strings are skipped, and an array without any string defines no alias, so a
        // stored chain has at least one entry.
        if (file.type() == Value::Type::String) (*_aliases)[name] = {file.asString()};
        if (file.type() == Value::Type::Vector) {
            std::vector<std::string> chain;
            for (const Value& one : file.asValueVector())
                if (one.type() == Value::Type::String) chain.push_back(one.asString());
            if (!chain.empty()) (*_aliases)[name] = chain;
        }
    }
}

namespace {

std::optional<std::string> findFontFile(const Assets& assets, const std::string& file, bool aliased) {
    std::vector<std::string> candidates;
    // An absolute path is tried as it stands. Otherwise files named by the alias table are sought
    // in fonts/ first, and names given directly are sought as written first.
    if (std::filesystem::path(file).is_absolute()) {
        candidates.push_back(file);
    } else if (aliased) {
        candidates = {"fonts/" + file, file};
    } else {
        candidates = {file, "fonts/" + file};
    }
    for (const std::string& candidate : candidates)
        if (auto path = assets.find(candidate)) return path->string();
    return std::nullopt;
}

}  // namespace

std::vector<std::string> FontLibrary::resolveChain(const std::string& name) {
    if (!_aliases) loadAliases();
    std::vector<std::string> found;
    // An alias takes precedence over a file of the same name, even when none of its faces can be
    // found. Faces that are found keep the order of the table.
    if (auto it = _aliases->find(name); it != _aliases->end()) {
        for (const std::string& file : it->second) {
            if (auto path = findFontFile(_assets, file, true)) {
                found.push_back(*path);
            } else {
                // a missing face is named once; the others still draw
                if (_reported.insert(file).second) {
                    logWarning(format("Font not found: %s (a face of %s)", file.c_str(), name.c_str()));
                    _assets.reportMissing(file);
                }
            }
        }
    } else if (auto path = findFontFile(_assets, name, false)) {
        found.push_back(*path);
    }
    return found;
}

std::optional<std::string> FontLibrary::resolve(const std::string& name) {
    const auto chain = resolveChain(name);
    if (chain.empty()) return std::nullopt;
    // The first face that exists, which need not be the first one listed.
    return chain.front();
}

Font* FontLibrary::get(const std::string& name, float size) {
    if (!_ttfReady) return nullptr;
    // SDL_ttf takes whole sizes: 12.4 becomes 12, 12.5 becomes 13, and anything below 1 becomes 1.
    const int pixels = std::max(1, int(std::lround(size)));
    // The entry starts as null and is filled in at the end, so after a failure the next call
    // returns null from here without searching or logging.
    auto [known, fresh] = _byName.try_emplace({name, pixels}, nullptr);
    if (!fresh) return known->second;
    const auto files = resolveChain(name);
    if (files.empty()) {
        reportMissing(name);
        return nullptr;
    }
    // Fonts are keyed by their files, so two names for the same chain and size share one Font and
    // its glyphs. Its label comes from the name asked for first.
    auto [it, opened] = _fonts.try_emplace({files, pixels});
    if (opened) {
        it->second = Font::open(files, pixels, format("%s@%d", name.c_str(), pixels));
        if (!it->second) logError(format("Cannot open font %s (%s)", name.c_str(), files.front().c_str()));
    }
    // _fonts owns the Font; _byName only borrows the pointer.
    return known->second = it->second.get();
}

// Several names may stand for one file: a missing file is logged once, by its own name.
void FontLibrary::reportMissing(const std::string& name) {
    // Relies on get() having called resolveChain(), which loads the alias table.
    const auto alias = _aliases->find(name);
    const std::string file = alias != _aliases->end() ? alias->second.front() : name;
    // resolveChain() records missing faces in the same set, so a face it has already named is not
    // logged again.
    if (!_reported.insert(file).second) return;
    if (file == name) {
        logWarning("Font not found: " + name);
    } else {
        logWarning(format("Font not found: %s (the file for %s)", file.c_str(), name.c_str()));
    }
    _assets.reportMissing(file);
}

void FontLibrary::queueLetters(const std::string& name, float size, const TextLook& look,
                               const std::string& utf8) {
    // Queued letter by letter, so that renderQueued() can stop between any two. The font is not
    // looked up until then.
    for (const char32_t c : decodeUtf8(utf8)) _letterQueue.push_back({name, size, look, c});
}

void FontLibrary::renderQueued(double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    while (!_letterQueue.empty()) {
        const QueuedLetter next = std::move(_letterQueue.front());
        _letterQueue.pop_front();
        if (Font* font = get(next.font, next.size)) {
            // The results are dropped on purpose: both calls fill the font's caches, where text
            // drawn later finds the letter ready. A letter queued twice costs only a lookup the
            // second time.
            font->advance(next.letter);
            font->glyph(next.letter, next.look.color, next.look.outlineWidth, next.look.outlineColor,
                        next.look.aliased);
        }
        // Tested after the letter, so each call renders at least one, even with a budget of 0.
        if (std::chrono::duration<double>(Clock::now() - start).count() >= budgetSeconds) break;
    }
}

size_t FontLibrary::renderedGlyphs() const {
    size_t n = 0;
    // Walks the owning map, so a Font shared by several names is counted once; null entries are
    // fonts that failed to open.
    for (const auto& [files, font] : _fonts)
        if (font) n += font->renderedGlyphs();
    return n;
}

std::shared_ptr<const BMFont> FontLibrary::bitmapFont(const std::string& fntFile) {
    // The new entry is null and stays so if the file is missing or malformed, so each path is read
    // and logged only once.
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
    // Made on first use, so a stage that asks for no fonts does not start SDL_ttf.
    if (!_fonts) _fonts = std::make_shared<FontLibrary>(assets());
    return *_fonts;
}

}  // namespace engine
