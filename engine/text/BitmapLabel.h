#pragma once

#include <string>

#include "engine/text/Label.h"
#include "engine/text/LetterLabel.h"

namespace engine {

// Text in a BMFont (text format) font: one child sprite per letter, line breaks, left,
// centred or right aligned lines. Opacity and colour cascade to the letters.
class BitmapLabel : public LetterLabel {
public:
    static Ref<BitmapLabel> create(const std::string& text, const std::string& fntFile,
                                   TextHAlignment h = TextHAlignment::Left);
    BitmapLabel();
    std::string typeName() const override { return "BitmapLabel"; }
    std::string pictureName() const override { return _fnt; }

    void setAlignment(TextHAlignment h);

private:
    void relayout(bool freshLetters) override;

    std::string _fnt;
    TextHAlignment _align = TextHAlignment::Left;
};

}  // namespace engine
