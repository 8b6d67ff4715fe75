// BMFont text files: the parser must reject what it cannot use and keep its promises for the rest.
#include <climits>
#include <string>

#include "engine/text/BMFont.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto font = engine::parseBMFont(fuzz::bytesOf(data, size), &error);
    if (!font) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(font->lineHeight > 0);
    FUZZ_CHECK(!font->pages.empty());
    // Text layout adds coordinates up across a line; the parser's bounds keep those sums small.
    long long advance = 0;
    for (const auto& [c, g] : font->glyphs) {
        FUZZ_CHECK(font->pages.count(g.page) == 1);
        FUZZ_CHECK(g.x >= 0 && g.y >= 0 && g.width >= 0 && g.height >= 0);
        FUZZ_CHECK(font->glyph(c) == &g);
        advance += g.xadvance;
    }
    for (const auto& [pair, amount] : font->kernings) {
        FUZZ_CHECK(font->kerning(pair.first, pair.second) == amount);
        advance += amount;
    }
    (void)advance;
    return 0;
}
