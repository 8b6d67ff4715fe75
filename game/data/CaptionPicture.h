#pragma once

#include <string>

// Caption pictures in the player's language. Russian, Korean and Japanese have pictures of
// their own, named after the English picture's stem with the language in front
// ("Russian_PauseText.png", "Korean_PauseText.png"); any other language shows English.
struct CaptionPicture {
    std::string file;
    float scale;

    // `english` drawn at `englishScale`; the Russian picture `stem` at `russianScale`; the Korean
    // and Japanese ones, whose faces have twice the pixels, at `cjkScale`.
    static CaptionPicture pick(const std::string& english, float englishScale, const std::string& stem,
                               float russianScale, float cjkScale);
    static CaptionPicture pick(const std::string& english, const std::string& stem, float scale) {
        return pick(english, scale, stem, scale, scale);
    }
    // The prefix of the player's language, or "" for English.
    static std::string prefix();
};
