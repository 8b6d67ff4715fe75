#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

// Strict parsing: the whole text must be the number; no blanks, no trailing junk.
std::optional<int64_t> parseInteger(std::string_view text);
// Finite decimal numbers only ("1", "-2.5", "1e3"); no inf, nan or hex.
std::optional<double> parseReal(std::string_view text);

}  // namespace host
