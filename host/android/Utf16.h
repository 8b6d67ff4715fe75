#pragma once

#include <string>
#include <string_view>

// Lossless conversion between the game's UTF-8 and Java's UTF-16. Ill-formed input never
// fails: each maximal ill-formed subsequence becomes one U+FFFD, so a bad byte cannot
// swallow the valid text after it.
namespace jnihost {

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace jnihost
