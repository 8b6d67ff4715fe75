#pragma once

#include "core/AssetSet.h"

namespace assetgen {

// Every picture of the fifteen soldiers: standing, running, attacking, stunned, booster and
// special frames.
void makeCharacterFrames(AssetSet& out);
// Selection cards, pose frames, unlock copies, country and star icons.
void makeCards(AssetSet& out);
// Muzzle flashes, the standing glint, bullets and every special effect picture.
void makeCharacterEffects(AssetSet& out);

}  // namespace assetgen
