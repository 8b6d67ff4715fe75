#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "engine/base/Color.h"
#include "engine/scene/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Assets;
struct BMFont;

// One TrueType face at one pixel size, with its letters rendered once and kept.
class Font {
  public:
    Font(TTF_Font* font, std::string label);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int height() const;    // of a glyph cell: ascent to descent
    int lineSkip() const;  // from one baseline to the next
    float advance(char32_t c) const;
    float kerning(char32_t left, char32_t right) const;

    // The letter in `color`, over an outline of `outlineWidth` pixels in `outlineColor`; its
    // picture is the glyph cell grown by the outline on every side. Aliased letters are
    // rendered without smoothing and sample nearest-neighbour. Null if the letter draws nothing.
    Ref<Texture> glyph(char32_t c, Color4B color, int outlineWidth, Color4B outlineColor, bool aliased);

  private:
    using Key = std::tuple<char32_t, uint32_t, int, uint32_t, bool>;
    TTF_Font* _font;
    std::string _label;
    std::map<Key, Ref<Texture>> _glyphs;
};

// The stage's TrueType fonts. Names resolve through the alias table "fonts/fonts.plist"
// (name -> file in the fonts folder); a name that is not in the table is tried as a file.
class FontLibrary {
  public:
    explicit FontLibrary(const Assets& assets);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null (logged once per file) when the font cannot be found or opened.
    Font* get(const std::string& name, float size);

    // The file a font name stands for, or nullopt.
    std::optional<std::string> resolve(const std::string& name);

    // A BMFont text file by asset name, read once; null (logged once) when missing or malformed.
    std::shared_ptr<const BMFont> bitmapFont(const std::string& fntFile);

  private:
    void loadAliases();
    void reportMissing(const std::string& name);

    const Assets& _assets;
    bool _ttfReady = false;
    std::optional<std::map<std::string, std::string>> _aliases;
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> _fonts;
    std::map<std::string, std::shared_ptr<const BMFont>> _bitmapFonts;
    std::set<std::string> _reported;  // font files already logged as missing
};

}  // namespace engine
