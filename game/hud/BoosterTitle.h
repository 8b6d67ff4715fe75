#pragma once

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
