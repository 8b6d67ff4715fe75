#pragma once

#include <concepts>
#include <limits>

namespace engine {

// Integer sums that stop at the type's limits instead of wrapping: a coin balance or a score at
// the edge (a long play, a hand-edited store) stays at the edge.
template <std::signed_integral T>
constexpr T saturatingAdd(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::signed_integral T>
constexpr T saturatingSub(T a, T b) {
    T difference{};
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace engine
