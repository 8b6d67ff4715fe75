#pragma once

#include <string>

#include "core/AssetSet.h"

namespace assetgen {

// Lays out every picture of one kind (or, with "name:PATTERN", whose name starts with PATTERN, where
// '*' stands for any text) on
// one picture, each drawn at its on-screen size divided by `divisor`, its name under it.
// Returns the number of pictures placed.
int makeContactSheet(const AssetSet& assets, const std::string& kind, int divisor, Canvas& sheet);

}  // namespace assetgen
