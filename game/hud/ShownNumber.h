#pragma once

#include <charconv>
#include <string>

#include "engine/text/LetterLabel.h"

// The whole number a HUD label shows ("1234" reads 1234), 0 when it shows none: the score,
// combo and best labels are where the HUD keeps those counts.
inline int shownNumber(const engine::LetterLabel& label) {
    const std::string& text = label.getString();
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
