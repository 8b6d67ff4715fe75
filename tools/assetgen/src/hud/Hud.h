#pragma once

#include "core/AssetSet.h"

namespace assetgen {

// Pause button, magazine view, special gauge and button, booster panel.
void makeHud(AssetSet& out);

}  // namespace assetgen
