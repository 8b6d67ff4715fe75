#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Where each letter of a text goes: its line and its pen position in that line.
struct TextLayout {
    struct Line {
        size_t begin = 0, end = 0;  // letters [begin, end), the line break included
        float width = 0;            // trailing spaces do not count
    };
    std::vector<Line> lines;
    std::vector<size_t> lineOf;  // per letter
    std::vector<float> penX;     // per letter, from the line's start

    // Breaks at '\n' and, with maxWidth > 0, after the last space that keeps a line within
    // maxWidth; a word wider than maxWidth breaks between letters. advance[i] is letter i's.
    static TextLayout of(const std::u32string& text, const std::vector<float>& advance, float maxWidth);
};

}  // namespace engine
