/*
 * Places letters greedily from left to right, and moves the last word to a new line when a letter
 * would cross the maximum width.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

namespace engine {

TextLayout TextLayout::of(const std::u32string& text, const std::vector<float>& advance, float maxWidth) {
    TextLayout out;
    const size_t n = text.size();
    out.lineOf.assign(n, 0);
    out.penX.assign(n, 0);
    auto adv = [&](size_t i) { return i < advance.size() ? advance[i] : 0.0f; };

    size_t begin = 0;
    float pen = 0;
    // Ends the current line before `end`, which may lie behind the letter being placed; the caller
    // then has to place the letters from `end` on again.
    auto close = [&](size_t end) {
        Line line{begin, end, 0};
        for (size_t k = begin; k < end; ++k) {
            out.lineOf[k] = out.lines.size();
            if (text[k] != U' ' && text[k] != U'\n') line.width = std::max(line.width, out.penX[k] + adv(k));
        }
        out.lines.push_back(line);
        begin = end;
        pen = 0;
    };

    for (size_t i = 0; i < n; ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            out.penX[i] = pen;
            close(i + 1);
            continue;
        }
        // A space may hang past the edge; anything else starts a new line.
        while (maxWidth > 0 && c != U' ' && i > begin && pen + adv(i) > maxWidth) {
            // Staying at `i` means that the line has no space to break after.
            size_t lastSpace = i;
            for (size_t k = i; k-- > begin;)
                if (text[k] == U' ') {
                    lastSpace = k;
                    break;
                }
            const bool wordBreak = lastSpace != i;
            close(wordBreak ? lastSpace + 1 : i);
            // With advances of 10 and a maximum of 40, "ab cd" overflows at 'd': the line closes
            // after the space, 'c' moves to 0 and 'd' lands at 10.
            for (size_t k = begin; k < i; ++k) {
                out.penX[k] = pen;
                pen += adv(k);
            }
            if (!wordBreak) break;
        }
        out.penX[i] = pen;
        pen += adv(i);
    }
    // An empty text still gets one line, as does the end of a text after a final line break.
    if (begin < n || out.lines.empty() || text.back() == U'\n') close(n);
    return out;
}

}  // namespace engine
