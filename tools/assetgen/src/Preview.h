#pragma once

#include <string>

#include "core/AssetSet.h"

namespace assetgen {

// Mock screens put together from the generated pictures the way the game places them
// ("scene:gameplay", "scene:title", "scene:characters", "scene:gameover", "scene:intro"), for
// reviewing the art in context. Returns false for an unknown scene.
bool makePreview(const AssetSet& assets, const std::string& scene, int divisor, Canvas& out);

}  // namespace assetgen
