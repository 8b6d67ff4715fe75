#pragma once

#include <array>

// The captions of the result rows (best, combo, coins) in the player's language, with their
// font, size and the lift over the row's value line (Russian captions sit above the values;
// the Japanese face sits low in its cell), and where a row's "NEW" mark starts.
struct ResultCaptions {
    std::array<const char*, 3> texts;
    const char* font;
    float size;
    float lift;
    // The lifted Russian captions take the mark's corner of the row, so there the mark stands
    // after the caption.
    float newMarkX = 24;

    static ResultCaptions forLanguage(int language) {
        switch (language) {
            case 7:
                return {{"ЛУЧШЕЕ", "КОМБО", "МОНЕТ"}, "DungGeunMo.ttf", 40, 28, 174};
            case 8:
                return {{"최고", "콤보", "코인"}, "DungGeunMo.ttf", 32, 0};
            case 9:
                return {{"ベスト", "コンボ", "コイン"}, "irohamaru-mikami-Medium.ttf", 32, 4};
            default:
                return {{"BEST", "COMBO", "COIN"}, "8bit_Wonder.ttf", 28, 0};
        }
    }
};
