#pragma once

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace engine {

// Text in a BMFont (text format) font: one child sprite per letter, line breaks, left,
// centred or right aligned lines. Opacity and colour cascade to the letters.
class BitmapLabel : public Node {
public:
    static Ref<BitmapLabel> create(const std::string& text, const std::string& fntFile,
                                   TextHAlignment h = TextHAlignment::Left);
    BitmapLabel();
    std::string typeName() const override { return "BitmapLabel"; }
    std::string pictureName() const override { return _fnt; }

    void setString(const std::string& utf8);
    const std::string& getString() const { return _text; }
    void setAlignment(TextHAlignment h);
    void setAliased(bool on);
    void setBlendMode(BlendMode m);
    int getStringLength() const;
    Sprite* getLetter(int index);  // null outside 0 .. getStringLength() - 1

private:
    // As Label's: at once; a new text brings fresh letters.
    void relayout(bool freshLetters);

    std::string _text, _fnt;
    TextHAlignment _align = TextHAlignment::Left;
    bool _aliased = true;
    BlendMode _blend = BlendMode::Normal;
    std::vector<Ref<Sprite>> _letters;
};

}  // namespace engine
