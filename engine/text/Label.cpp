/*
 * Turns a text, a font and a look into placed letter sprites. Each setter here stores its value
 * and runs relayout, which measures the letters through the stage's Font, has TextLayout break
 * them into lines, then gives each child sprite its picture and position. Colour and outline are
 * rendered into the pictures, so changing them fetches other glyphs and leaves the sprites' own
 * tint alone. Fonts come from the current Stage, so without one a label has no letters.
 */
#include "engine/text/Label.h"

#include <cmath>

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace engine {

Label::Label() : LetterLabel(false) {}

Ref<Label> Label::createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                                Size dimensions, TextHAlignment h, TextVAlignment v) {
    return createWithLook(text, fontName, fontSize, TextLook{}, dimensions, h, v);
}

Ref<Label> Label::createWithLook(const std::string& text, const std::string& fontName, float fontSize,
                                 const TextLook& look, Size dimensions, TextHAlignment h, TextVAlignment v) {
    // The fields are written directly and laid out once at the end; going through the setters
    // would lay out, and render letters, in each intermediate look.
    auto label = make<Label>();
    label->_text = text;
    label->_font = fontName;
    label->_fontSize = fontSize;
    label->_box = dimensions;
    label->_hAlign = h;
    label->_vAlign = v;
    label->_textColor = look.color;
    // A negative width counts as no outline, since relayout shifts the pictures by this value.
    label->_outlineWidth = std::max(0, look.outlineWidth);
    label->_outlineColor = look.outlineColor;
    label->_aliased = look.aliased;
    label->relayout(true);
    return label;
}

void Label::setDimensions(Size box) {
    _box = box;
    relayout(false);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    _hAlign = h;
    _vAlign = v;
    relayout(false);
}

void Label::setTextColor(Color4B c) {
    _textColor = c;
    relayout(false);
}

void Label::enableOutline(Color4B color, int width) {
    _outlineColor = color;
    _outlineWidth = std::max(0, width);
    relayout(false);
}

void Label::setLineSpacing(float extra) {
    _lineSpacing = extra;
    relayout(false);
}

// The results are dropped on purpose: the calls fill the Font's own stores, which later layouts
// read. Pictures are kept per look, so letters preloaded before a change of colour or outline
// don't serve the new look.
void Label::preloadLetters(const std::string& utf8) {
    Stage* stage = Stage::currentOrNull();
    Font* font = stage ? stage->fonts().get(_font, _fontSize) : nullptr;
    if (!font) return;
    for (const char32_t c : decodeUtf8(utf8)) {
        font->advance(c);
        font->glyph(c, _textColor, _outlineWidth, _outlineColor, _aliased);
    }
}

void Label::relayout(bool freshLetters) {
    const std::u32string letters = decodeUtf8(_text);
    Stage* stage = Stage::currentOrNull();
    Font* font = stage ? stage->fonts().get(_font, _fontSize) : nullptr;
    if (!stage) logOnce(LogLevel::Error, "No stage to load font " + _font + " from");

    // Without a font the old sprites go too, or they would keep showing pictures of the former
    // text or look.
    prepareLetters(freshLetters || !font, letters.size());
    if (!font || letters.empty()) {
        setContentSize(font ? _box : Size(std::max(0.0f, _box.width), std::max(0.0f, _box.height)));
        return;
    }

    std::vector<float> advance(letters.size());
    for (size_t i = 0; i < letters.size(); ++i) {
        // Kerning with the next letter moves that letter: it belongs to this one's advance.
        advance[i] = font->advance(letters[i]);
        if (i + 1 < letters.size()) advance[i] += font->kerning(letters[i], letters[i + 1]);
    }
    // A box width of 0 turns wrapping off, leaving only the text's own line breaks.
    const TextLayout layout = TextLayout::of(letters, advance, _box.width);

    const float lineHeight = float(font->lineSkip()) + _lineSpacing;
    const float cellHeight = float(font->height());
    float textWidth = 0;
    for (const auto& line : layout.lines) textWidth = std::max(textWidth, line.width);
    // The last line counts with its cell height alone, so line spacing adds nothing below it: 3
    // lines at a line height of 22 with cells of 18 give 2 * 22 + 18 = 62.
    const float textHeight = lineHeight * float(layout.lines.size() - 1) + cellHeight;
    const Size size(_box.width > 0 ? _box.width : textWidth, _box.height > 0 ? _box.height : textHeight);
    setContentSize(size);

    // Whole units keep pixel fonts on the pixel grid.
    float top = size.height;
    // y grows upwards and `top` is the upper edge of the first line. In a box 100 high, a text 62
    // high gets floor(162 / 2) = 81 when centred, and so ends at 19.
    if (_vAlign == TextVAlignment::Center) top = std::floor((size.height + textHeight) / 2);
    if (_vAlign == TextVAlignment::Bottom) top = textHeight;
    std::vector<float> lineLeft(layout.lines.size(), 0);
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        // Uses the line's width without trailing spaces, so a space hanging at a wrap doesn't push
        // the line off centre.
        const float spare = size.width - layout.lines[l].width;
        if (_hAlign == TextHAlignment::Center) lineLeft[l] = std::floor(spare / 2);
        if (_hAlign == TextHAlignment::Right) lineLeft[l] = spare;
    }

    const int outline = _outlineWidth;
    for (size_t i = 0; i < letters.size(); ++i) {
        const size_t line = layout.lineOf[i];
        const float left = lineLeft[line] + layout.penX[i];
        const float lineTop = top - lineHeight * float(line);
        Ref<Texture> picture = font->glyph(letters[i], _textColor, outline, _outlineColor, _aliased);

        // Has to run for each index in order, even for a letter without a picture, so that sprite
        // i stays letter i of the text.
        Sprite& sprite = letter(i);
        sprite.setTexture(picture);
        sprite.setBlendMode(_blend);
        // Positions are centres. With left 10, outline 2 and a picture 16 wide, x is 10 - 2 + 8 =
        // 16, the middle of the 12 wide cell inside the outline.
        if (picture) {
            // The picture is the glyph cell grown by the outline on every side.
            sprite.setPosition(left - float(outline) + float(picture->width()) / 2,
                               lineTop + float(outline) - float(picture->height()) / 2);
        } else {
            sprite.setPosition(left + advance[i] / 2, lineTop - cellHeight / 2);
        }
    }
}

}  // namespace engine
