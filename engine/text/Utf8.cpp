/*
 * Decodes UTF-8 bytes to code points, putting U+FFFD where a sequence is malformed, and encodes
 * code points back to bytes. Repair is that round trip, and validation compares its result with
 * the input, so the decoder alone decides what counts as malformed.
 */
#include "engine/text/Utf8.h"

namespace engine {

std::u32string decodeUtf8(std::string_view text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    // A code point takes at least one byte, so the output never outgrows this reserve.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t cp;
        char32_t min;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // min is the smallest code point that needs this length, so overlong forms fail the
            // later check: C0 AF gives cp 0x2F, below 0x80.
            extra = 1, cp = lead & 0x1F, min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, min = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) break;
            cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        // j - i counts the lead and the continuation bytes taken. E2 82 41 stops at 41 with 2
        // instead of 3, so it gives one U+FFFD and 41 is then read as 'A'.
        if (j - i != size_t(extra) + 1 || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);  // one per bad sequence; resume at the first byte not taken
            i = j;
            continue;
        }
        out.push_back(cp);
        i = j;
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    // A malformed sequence never reads back as the replacement character's own bytes.
    return repairedUtf8(text) == text;
}

std::string repairedUtf8(std::string_view text) {
    std::string out;
    // Only a starting size: a lone bad byte grows to the three bytes of U+FFFD.
    out.reserve(text.size());
    for (char32_t cp : decodeUtf8(text)) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace engine
