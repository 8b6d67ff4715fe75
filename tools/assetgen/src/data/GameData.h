#pragma once

#include "core/AssetSet.h"
#include "gameplay/Gameplay.h"

namespace assetgen {

// "GameData.plist": character data, block-break data and the intro story.
void makeGameData(AssetSet& out, const BlockBreakData& breakData);

}  // namespace assetgen
