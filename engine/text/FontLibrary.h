#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Texture.h"
#include "engine/text/TextLook.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Assets;
struct BMFont;

// One TrueType font at one pixel size, with its letters rendered once and kept, and their
// metrics. A font may be a chain of faces: each letter comes from the first face that has it,
// set on a common baseline. Each outline width has a face of its own: switching one face's
// outline would throw away its glyph cache.
class Font {
public:
    // Null when none of the files can be opened as a font at that size (logged per file).
    static std::unique_ptr<Font> open(const std::vector<std::string>& paths, int pixels, std::string label);
    static std::unique_ptr<Font> open(const std::string& path, int pixels, std::string label) {
        return open(std::vector<std::string>{path}, pixels, std::move(label));
    }
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int height() const;    // of a glyph cell: ascent to descent
    int lineSkip() const;  // from one baseline to the next
    float advance(char32_t c);
    float kerning(char32_t left, char32_t right);
    // Whether some face of the chain draws the letter.
    bool provides(char32_t c) const;

    // The letter in `color`, over an outline of `outlineWidth` pixels in `outlineColor`; its
    // picture is the glyph cell grown by the outline on every side. Aliased letters are
    // rendered without smoothing and sample nearest-neighbour. Null if the letter draws nothing.
    Ref<Texture> glyph(char32_t c, Color4B color, int outlineWidth, Color4B outlineColor, bool aliased);
    // Letters rendered so far, one per letter and look.
    size_t renderedGlyphs() const { return _glyphs.size(); }

private:
    using Key = std::tuple<char32_t, uint32_t, int, uint32_t, bool>;
    struct CloseFace {
        void operator()(TTF_Font* face) const;
    };
    using Face = std::unique_ptr<TTF_Font, CloseFace>;
    struct Member {
        std::string path;
        Face plain;
        std::map<int, Face> outlined;  // by outline width
    };

    Font(int pixels, std::string label, std::vector<Member> faces);
    Member& faceFor(char32_t c);
    TTF_Font* outlined(Member& face, int width);  // null when the face cannot be opened

    int _pixels;
    std::string _label;
    std::vector<Member> _faces;
    int _ascent = 0, _descent = 0, _lineSkip = 0, _height = 0;
    std::map<Key, Ref<Texture>> _glyphs;
    std::unordered_map<char32_t, float> _advances;
    std::map<std::pair<char32_t, char32_t>, float> _kernings;
};

// The stage's TrueType fonts. Names resolve through the alias table "fonts/fonts.plist"
// (name -> a file in the fonts folder, or a list of files: a chain of faces); a name that is
// not in the table is tried as a file.
class FontLibrary {
public:
    explicit FontLibrary(const Assets& assets);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null (logged once per file) when the font cannot be found or opened.
    Font* get(const std::string& name, float size);

    // The file a font name stands for (the first of its chain), or nullopt.
    std::optional<std::string> resolve(const std::string& name);
    // Every file of a name's chain that is found, in order.
    std::vector<std::string> resolveChain(const std::string& name);

    // Letters a scene will show later, in a font, size and look, rendered a few a frame by
    // renderQueued() so that the labels made of them later render nothing new.
    void queueLetters(const std::string& name, float size, const TextLook& look, const std::string& utf8);
    // Renders queued letters until `budgetSeconds` of this call have passed (at least one).
    void renderQueued(double budgetSeconds);
    size_t queuedLetters() const { return _letterQueue.size(); }
    // Letters rendered so far by every font.
    size_t renderedGlyphs() const;

    // A BMFont text file by asset name, read once; null (logged once) when missing or malformed.
    std::shared_ptr<const BMFont> bitmapFont(const std::string& fntFile);

private:
    void loadAliases();
    void reportMissing(const std::string& name);

    const Assets& _assets;
    bool _ttfReady = false;
    std::optional<std::map<std::string, std::vector<std::string>>> _aliases;
    // Every name and size asked for, found or not: labels look their font up at each layout.
    std::map<std::pair<std::string, int>, Font*> _byName;
    std::map<std::pair<std::vector<std::string>, int>, std::unique_ptr<Font>> _fonts;  // by files and size
    std::map<std::string, std::shared_ptr<const BMFont>> _bitmapFonts;
    std::set<std::string> _reported;  // font files already logged as missing
    struct QueuedLetter {
        std::string font;
        float size;
        TextLook look;
        char32_t letter;
    };
    std::deque<QueuedLetter> _letterQueue;
};

}  // namespace engine
