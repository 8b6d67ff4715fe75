/*
 * Reads a generic value as whatever kind the caller asks for, without throwing on a mismatch. Each
 * scalar getter switches on the stored kind and converts; null and containers fall to the default
 * and read as false, zero or empty text. Container getters come in two forms: the const ones hand
 * out shared empty objects, the others change the value itself. The switches depend on type()
 * being the variant's index, so the order of the enum and of the variant's alternatives must stay
 * the same.
 */
#include "engine/base/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/base/RealText.h"

namespace engine {

namespace {

// Returned by reference when there is nothing to return, so they must outlive the callers' use and
// stay constant.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const Value kNull;

// Reads the longest numeric start: "12abc" gives 12, "abc" gives 0.
double parseNumber(const std::string& s) {
    const char* begin = s.c_str();
    char* end = nullptr;
    const double d = std::strtod(begin, &end);
    return end == begin ? 0.0 : d;
}

bool parseBool(const std::string& s) {
    if (s == "true" || s == "TRUE" || s == "True" || s == "yes" || s == "YES" || s == "Yes") return true;
    // Other words count as numbers: "2" is true, while "no" and "on" read as 0 and so false.
    return parseNumber(s) != 0;
}

int64_t toInt64(double d) {
    if (std::isnan(d)) return 0;
    // Casting a double outside the integer's range is undefined, so values near the limits are
    // clamped first. The bound sits slightly inside 2^63, about 9.223e18.
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

int clampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

std::string doubleToString(double d) {
    return realToText(d);
}

}  // namespace

bool Value::asBool() const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(_v);
        case Type::Int:
            return std::get<int64_t>(_v) != 0;
        case Type::Double:
            return std::get<double>(_v) != 0;
        case Type::String:
            return parseBool(std::get<std::string>(_v));
        default:
            return false;
    }
}

int64_t Value::asInt64() const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(_v) ? 1 : 0;
        case Type::Int:
            return std::get<int64_t>(_v);
        case Type::Double:
            return toInt64(std::get<double>(_v));
        case Type::String: {
            // Integers are read exactly; "12.7" reads as 12.
            const std::string& s = std::get<std::string>(_v);
            const char* begin = s.c_str();
            char* end = nullptr;
            const long long n = std::strtoll(begin, &end, 10);
            // Going through a double would round integers above 2^53, so plain digits are returned
            // as read. A stop at '.' or an exponent goes to the double instead: "1e3" gives 1000,
            // not 1. So does text where no integer starts, such as ".5", which gives 0.
            if (end != begin && *end != '.' && *end != 'e' && *end != 'E') return n;
            return toInt64(parseNumber(s));
        }
        default:
            return 0;
    }
}

int Value::asInt() const {
    // Saturates instead of wrapping: 3000000000 reads as 2147483647.
    return clampToInt(asInt64());
}

double Value::asDouble() const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(_v) ? 1.0 : 0.0;
        case Type::Int:
            // Integers beyond 2^53 may be rounded here.
            return static_cast<double>(std::get<int64_t>(_v));
        case Type::Double:
            return std::get<double>(_v);
        case Type::String:
            return parseNumber(std::get<std::string>(_v));
        default:
            return 0;
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

std::string Value::asString() const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(_v) ? "true" : "false";
        case Type::Int:
            return std::to_string(std::get<int64_t>(_v));
        case Type::Double:
            return doubleToString(std::get<double>(_v));
        case Type::String:
            return std::get<std::string>(_v);
        default:
            return {};
    }
}

const ValueVector& Value::asValueVector() const {
    if (const auto* v = std::get_if<ValueVector>(&_v)) return *v;
    return kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    if (const auto* m = std::get_if<ValueMap>(&_v)) return *m;
    return kEmptyMap;
}

// Chosen for a non-const Value, even when the caller means just to look: a scalar or map held here
// is destroyed and replaced by an empty vector. Read through a const reference to avoid that.
ValueVector& Value::asValueVector() {
    if (!std::holds_alternative<ValueVector>(_v)) _v = ValueVector{};
    return std::get<ValueVector>(_v);
}

ValueMap& Value::asValueMap() {
    if (!std::holds_alternative<ValueMap>(_v)) _v = ValueMap{};
    return std::get<ValueMap>(_v);
}

// The reference points into the map, or at the shared null, so lookups can be chained through
// missing keys. A stored null and a missing key look alike.
const Value& Value::operator[](const std::string& key) const {
    if (const auto* m = std::get_if<ValueMap>(&_v)) {
        const auto it = m->find(key);
        if (it != m->end()) return it->second;
    }
    return kNull;
}

}  // namespace engine
