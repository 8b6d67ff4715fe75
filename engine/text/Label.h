#pragma once

#include <string>

#include "engine/text/LetterLabel.h"
#include "engine/text/TextLook.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// TrueType text. Font names are resolved through the assets' font alias table
// ("fonts/fonts.plist"). With a box (dimensions), text wraps at words to the box width and
// is aligned inside the box; without one the label is as large as its text. Each letter
// is its own child sprite (getLetter(i)) whose opacity and colour can be set; opacity and
// colour of the label cascade to its letters.
class Label : public LetterLabel {
public:
    static Ref<Label> createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                                    Size dimensions = {}, TextHAlignment h = TextHAlignment::Left,
                                    TextVAlignment v = TextVAlignment::Top);
    // The same in a look of its own from the start: its letters are rendered once, in that
    // look, rather than first in white and again at each change of colour or outline.
    static Ref<Label> createWithLook(const std::string& text, const std::string& fontName, float fontSize,
                                     const TextLook& look, Size dimensions = {},
                                     TextHAlignment h = TextHAlignment::Left,
                                     TextVAlignment v = TextVAlignment::Top);
    Label();
    std::string typeName() const override { return "Label"; }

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
    TextLook getLook() const { return {_textColor, _outlineWidth, _outlineColor, _aliased}; }
    void setLineSpacing(float extra);
    // Renders these letters in the label's present font, colour and outline now, so that a
    // later text made of them renders nothing new (the digits of a score, say).
    void preloadLetters(const std::string& utf8);

private:
    void relayout(bool freshLetters) override;

    std::string _font;
    float _fontSize = 12;
    Size _box;
    TextHAlignment _hAlign = TextHAlignment::Left;
    TextVAlignment _vAlign = TextVAlignment::Top;
    Color4B _textColor{255, 255, 255, 255};
    Color4B _outlineColor{0, 0, 0, 255};
    int _outlineWidth = 0;
    float _lineSpacing = 0;
};

}  // namespace engine
