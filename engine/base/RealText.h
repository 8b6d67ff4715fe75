#pragma once

#include <string>

namespace engine {

// Real numbers to and from text in the C locale's form, the same wherever the engine runs
// (std::to_chars/from_chars for floating point where the C++ library has them).

// The shortest text that reads back as exactly `value`.
std::string realToText(double value);

// Reads a number at the start of [first, last) as from_chars does (no leading '+', no
// spaces); returns where it stopped, or null when nothing there is a number.
const char* textToReal(const char* first, const char* last, double& value);
const char* textToReal(const char* first, const char* last, float& value);

}  // namespace engine
