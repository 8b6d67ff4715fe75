#pragma once

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// TrueType text. Font names are resolved through the assets' font alias table
// ("fonts/fonts.plist"). With a box (dimensions), text wraps at words to the box width and
// is aligned inside the box; without one the label is as large as its text. Each letter
// is its own child sprite (letter(i)) whose opacity and colour can be set; opacity and
// colour of the label cascade to its letters.
class Label : public Node {
public:
    static Ref<Label> createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                                    Size dimensions = {}, TextHAlignment h = TextHAlignment::Left,
                                    TextVAlignment v = TextVAlignment::Top);
    Label();
    std::string typeName() const override { return "Label"; }

    void setString(const std::string& utf8);
    const std::string& getString() const { return _text; }
    const std::string& getFontName() const { return _font; }
    float getFontSize() const { return _fontSize; }
    void setDimensions(Size box);
    Size getDimensions() const { return _box; }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, _vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(_hAlign, v); }
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }
    void setTextColor(Color4B c);
    // The outline only grows around the glyphs; width in design units.
    void enableOutline(Color4B color, int width);
    int getOutlineWidth() const { return _outlineWidth; }
    // Nearest-neighbour sampling of the glyphs.
    void setAliased(bool on);
    void setLineSpacing(float extra);
    void setBlendMode(BlendMode m);

    // Letters are counted in Unicode code points, spaces and line breaks included; a
    // letter that draws nothing (space, line break) is an empty sprite.
    int getStringLength() const;
    Sprite* getLetter(int index);  // null outside 0 .. getStringLength() - 1

private:
    // Lays the letters out again at once, so sizes can be read straight after a change. A
    // new text brings fresh letters; other changes keep each letter's own opacity and colour.
    void relayout(bool freshLetters);

    std::string _text, _font;
    float _fontSize = 12;
    Size _box;
    TextHAlignment _hAlign = TextHAlignment::Left;
    TextVAlignment _vAlign = TextVAlignment::Top;
    Color4B _textColor{255, 255, 255, 255};
    Color4B _outlineColor{0, 0, 0, 255};
    int _outlineWidth = 0;
    bool _aliased = false;
    float _lineSpacing = 0;
    BlendMode _blend = BlendMode::Normal;
    std::vector<Ref<Sprite>> _letters;
};

}  // namespace engine
