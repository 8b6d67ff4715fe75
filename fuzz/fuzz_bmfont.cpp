// BMFont text files through the parser, and every font it accepts through a bitmap label that
// shows each of its letters: the parser keeps its promises, and the label copes with any
// glyph the parser lets through.
#include <string>

#include "engine/scene/TextureCache.h"
#include "engine/text/BMFont.h"
#include "engine/text/BitmapLabel.h"
#include "fuzz/FuzzStage.h"

namespace {

// Encodes one code point as UTF-8, taking one to four bytes by its size: a lead byte that marks
// the length, then six bits per following byte. For U+00E9, 0xE9 >> 6 is 3 and gives 0xC3, and the
// low six bits 0x29 give 0xA9. Surrogates are not turned away here; the caller filters them.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLogs();
    const std::string_view text = fuzz::bytesOf(data, size);
    std::string error;
    const auto font = engine::parseBMFont(text, &error);
    if (!font) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(font->lineHeight > 0);
    FUZZ_CHECK(!font->pages.empty());
    std::string letters;
    for (const auto& [c, g] : font->glyphs) {
        FUZZ_CHECK(font->pages.count(g.page) == 1);
        FUZZ_CHECK(g.x >= 0 && g.y >= 0 && g.width >= 0 && g.height >= 0);
        // Surrogates have no valid UTF-8 form, so their glyphs are checked above but never reach
        // the label's text.
        if (!isSurrogate(c)) appendUtf8(letters, c);
    }
    for (const auto& [pair, amount] : font->kernings)
        FUZZ_CHECK(font->kerning(pair.first, pair.second) == amount);

    // The label loads its font by name, so the bytes just parsed must also exist as a file in the
    // stage's asset root.
    fuzz::writeFile(fuzz::scratchDir() / "font.fnt", text);
    fuzz::FuzzStage fs;
    for (const auto& [id, file] : font->pages) fs.stage().textures().add(file, fuzz::picture());
    // The letters appear twice with a newline between, so a multi-line layout is exercised even
    // when the font has no glyphs.
    const auto label = engine::BitmapLabel::create(letters + "\n" + letters, "font.fnt");
    fs.scene().addChild(label);
    for (int i = 0; i < label->getStringLength(); ++i) FUZZ_CHECK(label->getLetter(i));
    label->setAlignment(engine::TextHAlignment::Right);
    fs.frames(1, 1.0f / 60);
    return 0;
}
