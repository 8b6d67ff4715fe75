#pragma once

#include "core/AssetSet.h"

namespace assetgen {

// Makes every asset of the game in memory.
void generateAll(AssetSet& out);

}  // namespace assetgen
