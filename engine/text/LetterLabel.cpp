/*
 * Keeps the child sprites of a label in step with its text. A subclass's relayout calls
 * prepareLetters first, then letter(i) for i = 0, 1, 2 and so on, which reuses the kept sprites or
 * adds new ones.
 */
#include "engine/text/LetterLabel.h"

#include "engine/text/Utf8.h"

namespace engine {

LetterLabel::LetterLabel(bool aliased) : _aliased(aliased) {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void LetterLabel::setString(const std::string& utf8) {
    // An unchanged text is skipped only while there are letters; a label left without them, say
    // for want of a font, tries its layout again.
    if (utf8 == _text && !_letters.empty()) return;
    _text = utf8;
    relayout(true);
}

void LetterLabel::setAliased(bool on) {
    _aliased = on;
    relayout(false);
}

void LetterLabel::setBlendMode(BlendMode m) {
    _blend = m;
    for (auto& letter : _letters) letter->setBlendMode(m);
}

int LetterLabel::getStringLength() const {
    return int(decodeUtf8(_text).size());
}

Sprite* LetterLabel::getLetter(int index) {
    if (index < 0 || size_t(index) >= _letters.size()) return nullptr;
    return _letters[size_t(index)].get();
}

void LetterLabel::prepareLetters(bool fresh, size_t count) {
    if (!fresh && _letters.size() == count) return;
    for (auto& letter : _letters) removeChild(letter.get());
    _letters.clear();
}

Sprite& LetterLabel::letter(size_t i) {
    if (i < _letters.size()) return *_letters[i];
    auto added = Sprite::create();
    // Appends whatever `i` is, so a skipped index would put the sprite in the wrong slot.
    _letters.push_back(added);
    addChild(added);
    return *added;
}

}  // namespace engine
