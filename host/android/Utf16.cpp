/*
 * Converts one code point at a time. Towards UTF-16, decodeUtf8 takes a code point off the front
 * of the view and the loop writes it as one unit or a surrogate pair. Towards UTF-8, pairs are
 * joined and appendUtf8 writes one to four bytes.
 */
#include "host/android/Utf16.h"

namespace jnihost {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Decodes one code point at the front of `in`, advancing it past the bytes consumed.
char32_t decodeUtf8(std::string_view& in) {
    // `in` must not be empty. Every path below removes at least one byte, which is what ends the
    // caller's loop.
    const auto lead = static_cast<unsigned char>(in[0]);
    if (lead < 0x80) {
        in.remove_prefix(1);
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 could only begin overlong forms, so they end in the last branch together with
    // stray continuation bytes and F5 to FF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        // E0 80 80 would spell U+0000 in three bytes, and ED A0 80 would be the surrogate U+D800;
        // these limits reject both.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        in.remove_prefix(1);
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= in.size()) {
            in.remove_prefix(i);
            return kReplacement;
        }
        const auto b = static_cast<unsigned char>(in[i]);
        const bool inRange = i == 1 ? (b >= low && b <= high) : isContinuation(b);
        if (!inRange) {
            // The offending byte stays in the input: E2 82 41 gives one replacement for E2 82,
            // then 41 is decoded as "A".
            in.remove_prefix(i);
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    in.remove_prefix(length);
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const char32_t cp = decodeUtf8(utf8);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // U+1F600 leaves v = 0xF600: the top bits 0x3D give D83D, the low ten bits 0x200 give
            // DE00.
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Enough for the worst case: a single unit needs at most three bytes, and a pair needs four
    // for its two units.
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (isHighSurrogate(u) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            const char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            // A surrogate without its partner, including a high one at the very end.
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace jnihost
