#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

// The longest stretch of simulated time a run or a wait may ask for: about eleven days of play,
// far beyond any test, and small enough that its count of frames never overflows.
inline constexpr double kMostSeconds = 1'000'000;

// Strict parsing: the whole text must be the number; no blanks, no trailing junk.
std::optional<int64_t> parseInteger(std::string_view text);
// Finite decimal numbers only ("1", "-2.5", "1e3"); no inf, nan or hex.
std::optional<double> parseReal(std::string_view text);

}  // namespace host
