#pragma once

#include <string>
#include <string_view>

namespace engine {

// Code points of UTF-8 text. Malformed sequences (stray continuation bytes, overlong forms,
// surrogates, truncated tails) each read as U+FFFD, so every input yields letters.
std::u32string decodeUtf8(std::string_view text);

// True when every byte sequence of `text` is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// `text` with each malformed sequence replaced by U+FFFD, as decodeUtf8 reads it.
std::string repairedUtf8(std::string_view text);

}  // namespace engine
