/*
 * Lays out text in a bitmap font with one sprite per character. create() and setAlignment() both
 * end in relayout(), which decodes the text, takes the font and its page textures from the current
 * Stage, measures the lines through TextLayout and then places the sprites. Measuring comes first
 * because alignment needs the widest line, and y, which runs upward, needs the full height.
 * Without a stage or a usable font the label gets an empty content size.
 */
#include "engine/text/BitmapLabel.h"

#include <algorithm>

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/scene/TextureCache.h"
#include "engine/text/BMFont.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace engine {

// Bitmap fonts are pixel fonts: sharp unless asked otherwise.
BitmapLabel::BitmapLabel() : LetterLabel(true) {}

Ref<BitmapLabel> BitmapLabel::create(const std::string& text, const std::string& fntFile, TextHAlignment h) {
    auto label = make<BitmapLabel>();
    label->_text = text;
    label->_fnt = fntFile;
    label->_align = h;
    // One layout after all three fields are set, instead of one for each.
    label->relayout(true);
    return label;
}

void BitmapLabel::setAlignment(TextHAlignment h) {
    _align = h;
    relayout(false);
}

void BitmapLabel::relayout(bool freshLetters) {
    const std::u32string letters = decodeUtf8(_text);
    Stage* stage = Stage::currentOrNull();
    if (!stage) logOnce(LogLevel::Error, "No stage to load bitmap font " + _fnt + " from");
    const std::shared_ptr<const BMFont> font = stage ? stage->fonts().bitmapFont(_fnt) : nullptr;

    // Comes before the early return, so it also runs when the font is missing. Line breaks count
    // as letters too, which makes index `i` mean the same character in letters, advance, layout
    // and letter(i).
    prepareLetters(freshLetters || !font, letters.size());
    if (!font || letters.empty()) {
        setContentSize({});
        return;
    }

    // Pages live beside the font file.
    const auto slash = _fnt.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : _fnt.substr(0, slash + 1);
    std::map<int, Ref<Texture>> pages;
    for (const auto& [id, file] : font->pages) {
        Ref<Texture> page = stage->textures().get(folder + file);
        // setAliased() raises the texture's version, which makes renderers remake their copy, so
        // it is called only on a real change.
        if (page && page->isAliased() != _aliased) page->setAliased(_aliased);
        pages[id] = page;
    }

    std::vector<float> advance(letters.size(), 0);
    for (size_t i = 0; i < letters.size(); ++i) {
        // Kerning with the next letter moves that letter: it belongs to this one's advance.
        if (const BMFont::Glyph* g = font->glyph(letters[i])) advance[i] = float(g->xadvance);
        // An xadvance of 10 with a kerning of -2 advances by 8. The last letter has no partner.
        if (i + 1 < letters.size()) advance[i] += float(font->kerning(letters[i], letters[i + 1]));
    }
    const TextLayout layout = TextLayout::of(letters, advance, 0);
    const float lineHeight = float(font->lineHeight);
    float width = 0;
    for (const auto& line : layout.lines) width = std::max(width, line.width);
    const float height = lineHeight * float(layout.lines.size());
    setContentSize({width, height});

    for (size_t i = 0; i < letters.size(); ++i) {
        const size_t line = layout.lineOf[i];
        // In a label 100 wide, a line of 60 has 40 to spare: it starts at 20 when centred, at 40
        // when right aligned and at 0 otherwise.
        const float spare = width - layout.lines[line].width;
        const float lineLeft = _align == TextHAlignment::Center  ? spare / 2
                               : _align == TextHAlignment::Right ? spare
                                                                 : 0;
        const float left = lineLeft + layout.penX[i];
        const float lineTop = height - lineHeight * float(line);

        Sprite& sprite = letter(i);
        const BMFont::Glyph* g = font->glyph(letters[i]);
        const Texture* page = g ? pages[g->page].get() : nullptr;
        // The page is null if its picture failed to load. Empty glyphs, such as a space, and
        // rectangles that reach past the page are not drawn either.
        const bool drawable = g && page && g->width > 0 && g->height > 0 &&
                              g->x + g->width <= page->width() && g->y + g->height <= page->height();
        if (drawable) {
            sprite.setSpriteFrame(SpriteFrame::create(
                pages[g->page], Rect(float(g->x), float(g->y), float(g->width), float(g->height))));
            // Positions name the sprite's centre, hence the halves. With left 20, xoffset 1 and
            // width 8, x is 25; with lineTop 40, yoffset 3 and height 10, y is 32.
            sprite.setPosition(left + float(g->xoffset) + float(g->width) / 2,
                               lineTop - float(g->yoffset) - float(g->height) / 2);
        } else {
            if (!g && letters[i] != U'\n')
                logOnce(LogLevel::Warning,
                        format("Bitmap font %s has no letter U+%04X", _fnt.c_str(), unsigned(letters[i])));
            // The sprite stays, without a picture, in the middle of its advance, so later letters
            // keep their index.
            sprite.setSpriteFrame(Ref<SpriteFrame>());
            sprite.setPosition(left + advance[i] / 2, lineTop - lineHeight / 2);
        }
        sprite.setBlendMode(_blend);
    }
}

}  // namespace engine
