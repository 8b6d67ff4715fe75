/*
 * Converts text to integers and finite reals, giving nullopt unless the whole text is one number.
 * Both parsers first strip an optional plus sign and then require the conversion to stop exactly
 * at the end of the text.
 */
#include "host/headless/Numbers.h"

#include <charconv>
#include <cmath>

#include "engine/base/RealText.h"

namespace host {
namespace {

// from_chars takes no leading '+'; accept one, but not "+-1".
std::optional<std::string_view> withoutPlus(std::string_view text) {
    if (text.empty() || text.front() != '+') return text;
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    return text;
}

}  // namespace

std::optional<int64_t> parseInteger(std::string_view text) {
    const auto digits = withoutPlus(text);
    if (!digits || digits->empty()) return std::nullopt;
    int64_t value = 0;
    const char* end = digits->data() + digits->size();
    const auto [stop, ec] = std::from_chars(digits->data(), end, value);
    // A value beyond 64 bits sets ec, while "12x" leaves stop short of end.
    if (ec != std::errc{} || stop != end) return std::nullopt;
    return value;
}

std::optional<double> parseReal(std::string_view text) {
    const auto digits = withoutPlus(text);
    if (!digits || digits->empty()) return std::nullopt;
    double value = 0;
    const char* end = digits->data() + digits->size();
    const char* stop = engine::textToReal(digits->data(), end, value);
    // A nan would slip through callers' range checks, because both comparisons with it are false.
    if (stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace host
