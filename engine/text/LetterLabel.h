#pragma once

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"

namespace engine {

// What both label kinds are made of: a text drawn as one child sprite per letter. Letters are
// counted in Unicode code points, spaces and line breaks included; a letter that draws nothing
// (space, line break) is an empty sprite. Opacity and colour of the label cascade to its
// letters, and each letter's own can be set.
class LetterLabel : public Node {
public:
    void setString(const std::string& utf8);
    const std::string& getString() const { return _text; }
    // Nearest-neighbour sampling of the letters' pictures.
    void setAliased(bool on);
    void setBlendMode(BlendMode m);
    int getStringLength() const;
    Sprite* getLetter(int index);  // null outside 0 .. getStringLength() - 1

protected:
    explicit LetterLabel(bool aliased);

    // Lays the letters out again at once, so sizes can be read straight after a change. A
    // new text brings fresh letters; other changes keep each letter's own opacity and colour.
    virtual void relayout(bool freshLetters) = 0;

    // At the start of a layout of `count` letters: forgets the letters unless they are kept
    // (no fresh ones asked for, and as many as before).
    void prepareLetters(bool fresh, size_t count);
    // Letter `i` of the layout, laid out in order: the kept one, or a new one added now.
    Sprite& letter(size_t i);

    std::string _text;
    bool _aliased;
    BlendMode _blend = BlendMode::Normal;

private:
    std::vector<Ref<Sprite>> _letters;
};

}  // namespace engine
