#pragma once

#include "engine/text/Label.h"

// The booster panel's title in the player's language: its text, font and size (the 16-pixel
// Hangul and Kana faces at their own size, one face pixel a unit).
struct BoosterTitle {
    const char* text;
    const char* font;
    float size;

    static BoosterTitle forLanguage(int language) {
        switch (language) {
            case 7:
                return {"УСИЛИТЕЛЬ", "DungGeunMo.ttf", 26};
            case 8:
                return {"부스트", "DungGeunMo.ttf", 16};
            case 9:
                return {"ブースト", "irohamaru-mikami-Medium.ttf", 16};
            default:
                return {"BOOST", "8bit_Wonder.ttf", 16};
        }
    }
};

// The title's look, on the real offer and on the tutorial's copy: red letters, with a light rim
// where they are small, which small red letters on the slate panel need to stand out. The
// larger Russian word reads without one, and a rim would push it past its band.
inline engine::TextLook boosterTitleLook(const BoosterTitle& text) {
    return {{255, 0, 0, 255}, text.size < 20 ? 2 : 0, {253, 243, 213, 255}, false};
}
