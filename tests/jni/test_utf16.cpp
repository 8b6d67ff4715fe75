/*
 * Checks the conversions between UTF-8 and UTF-16: well-formed text must survive in both
 * directions, and ill-formed input must turn into U+FFFD instead of failing. Each test walks a few
 * inputs and compares the whole output, so the number of replacements counts too.
 */
#include "host/android/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using jnihost::utf16ToUtf8;
using jnihost::utf8ToUtf16;

struct WellFormed {
    const char* utf8;
    std::u16string_view utf16;
};

TEST(Utf16Test, WellFormedTextConvertsBothWaysUnchanged) {
    // The escaped entries sit on the edges where the UTF-8 length changes: U+007F takes one byte,
    // U+0080 and U+07FF two, U+0800 and U+FFFF three. U+10FFFF is the last code point.
    const WellFormed cases[] = {
        {"", u""},
        {"Supplies have arrived!", u"Supplies have arrived!"},
        {"제군, 지금 보급품이 도착했네!", u"제군, 지금 보급품이 도착했네!"},
        {"補給品支給。", u"補給品支給。"},
        {"Поставка!", u"Поставка!"},
        {"🚀🔥 #Valcrest", u"🚀🔥 #Valcrest"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80", u"\u007F\u0080\u07FF\u0800"},
    };
    for (const WellFormed& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(Utf16Test, IllFormedUtf8BecomesOneReplacementPerMaximalSubpart) {
    struct Case {
        // A view carries its length, which lets the last case hold a zero byte in the middle.
        std::string_view utf8;
        std::u16string_view utf16;
    };
    // A lead with valid but too few continuations counts once: E2 82 gives one replacement. In E0
    // 80 80 the first 80 may not follow E0, so each byte stands alone and gives three.
    const Case cases[] = {
        {"\xFF", u"\uFFFD"},
        {"a\x80"
         "b",
         u"a\uFFFDb"},
        {"\xE2\x82"
         "x",
         u"\uFFFDx"},                                       // truncated, then valid text
        {"\xF0\x9F\x9A", u"\uFFFD"},                        // truncated at the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xC2\xE4\xBD\xA0", u"\uFFFD\u4F60"},              // a lead cut off by another
        {std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << ::testing::PrintToString(std::string(c.utf8));
    }
}

TEST(Utf16Test, UnpairedSurrogatesBecomeReplacements) {
    const std::string replacement = "\xEF\xBF\xBD";
    const std::u16string loneHigh = {char16_t(0xD83D), u'x'};
    const std::u16string loneLow = {u'x', char16_t(0xDE80)};
    // In the order D83D DE80 these units would be the pair for U+1F680; swapped, neither finds a
    // partner.
    const std::u16string reversed = {char16_t(0xDE80), char16_t(0xD83D)};
    const std::u16string highAtEnd = {u'x', char16_t(0xD83D)};
    EXPECT_EQ(utf16ToUtf8(loneHigh), replacement + "x");
    EXPECT_EQ(utf16ToUtf8(loneLow), "x" + replacement);
    EXPECT_EQ(utf16ToUtf8(reversed), replacement + replacement);
    EXPECT_EQ(utf16ToUtf8(highAtEnd), "x" + replacement);
}

}  // namespace
