/*
 * Converts floating-point numbers to text and back, by the C++ library where it supports this and
 * otherwise by the C library. The fallback filters its input first, and both textToReal overloads
 * share one template.
 */
#include "engine/base/RealText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

#if !(defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L)
// The C library reads more forms than from_chars (spaces, '+', hexadecimal, inf): only what
// from_chars would take is handed to it.
bool looksDecimal(const char* first, const char* last) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    // Accepts "-.5" and refuses "+5", " 5", "inf" and "0x10". A lone "." passes here and is turned
    // down when strtod consumes nothing.
    return p < last && ((*p >= '0' && *p <= '9') || *p == '.') &&
           !(p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'));
}
#endif

template <class T>
const char* readReal(const char* first, const char* last, T& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto [end, error] = std::from_chars(first, last, value);
    // A number out of the type's range also gives null, not just text that is no number.
    return error == std::errc() ? end : nullptr;
#else
    if (!looksDecimal(first, last)) return nullptr;
    // strtod needs a terminated string and the range may not have one, hence the copy; the stop
    // position is then carried back into the caller's range.
    const std::string text(first, last);
    char* end = nullptr;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return nullptr;
    value = static_cast<T>(read);
    return first + (end - text.c_str());
#endif
}

}  // namespace

std::string realToText(double value) {
    char buf[64];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
#else
    // Tries more digits until the text reads back equal: 0.1 stops at one digit. Seventeen are
    // enough for any finite double; NaN equals nothing and simply runs to the end.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    return buf;
#endif
}

const char* textToReal(const char* first, const char* last, double& value) {
    return readReal(first, last, value);
}

const char* textToReal(const char* first, const char* last, float& value) {
    return readReal(first, last, value);
}

}  // namespace engine
