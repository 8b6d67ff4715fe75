#pragma once

#include "core/AssetSet.h"

namespace assetgen {

// The four particle effects (particle-designer plists) and their textures.
void makeParticles(AssetSet& out);

}  // namespace assetgen
