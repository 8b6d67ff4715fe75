#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

// A generic value as read from property lists. Conversions between scalar kinds
// are lenient (a string "12" reads as 12); a missing or mismatched container reads empty.
class Value {
public:
    enum class Type { Null, Bool, Int, Double, String, Vector, Map };

    Value() = default;
    Value(bool v) : _v(v) {}
    Value(int v) : _v(int64_t{v}) {}
    Value(int64_t v) : _v(v) {}
    Value(double v) : _v(v) {}
    Value(const char* v) : _v(std::string(v)) {}
    Value(std::string v) : _v(std::move(v)) {}
    Value(ValueVector v) : _v(std::move(v)) {}
    Value(ValueMap v) : _v(std::move(v)) {}

    Type type() const { return static_cast<Type>(_v.index()); }
    bool isNull() const { return type() == Type::Null; }

    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();  // converts a non-vector into an empty vector
    ValueMap& asValueMap();        // converts a non-map into an empty map

    // Map lookup; a missing key (or a non-map) yields a null value.
    const Value& operator[](const std::string& key) const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, ValueVector, ValueMap> _v;
};

}  // namespace engine
