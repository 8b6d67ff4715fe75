#pragma once

#include "core/AssetSet.h"

namespace assetgen {

// The two bitmap fonts (BMFont text format with their PNG pages) and the TrueType alias table.
void makeFonts(AssetSet& out);

}  // namespace assetgen
