/*
 * Picks a caption's file and scale from the language code InfoData holds, with the English picture
 * as the fallback.
 */
#include "game/data/CaptionPicture.h"

#include "game/data/InfoData.h"

std::string CaptionPicture::prefix() {
    switch (InfoData::getInstance()->getLanguageType()) {
        case 7:
            return "Russian_";
        case 8:
            return "Korean_";
        case 9:
            return "Japanese_";
        default:
            return "";
    }
}

CaptionPicture CaptionPicture::pick(const std::string& english, float englishScale, const std::string& stem,
                                    float russianScale, float cjkScale) {
    const std::string language = prefix();
    if (language.empty()) return {english, englishScale};
    // With language 8 and stem "PauseText.png" this gives "Korean_PauseText.png" at cjkScale.
    return {language + stem, language == "Russian_" ? russianScale : cjkScale};
}
