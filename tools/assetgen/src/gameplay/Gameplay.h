#pragma once

#include <vector>

#include "core/AssetSet.h"

namespace assetgen {

// One flying piece of a broken block: its centre inside the block (design units, y up from the
// block's bottom edge) and its spin step.
struct BreakPiece {
    int x = 0, y = 0;
    int rotation = 0;
};

using BlockBreakData = std::vector<std::vector<BreakPiece>>;  // by block picture number

// Block pictures, capsules, spikes and the block-break sprite sheet; returns the piece data.
BlockBreakData makeBlocks(AssetSet& out);
// Coins and SP points, on blocks and flying.
void makePickups(AssetSet& out);
// Background sky, ground strips, wall pieces and the wall dust.
void makeStage(AssetSet& out);
// Tomb, marks above the soldier, stun stars and the booster pulse.
void makeMarkers(AssetSet& out);

// The coin as it sits on a block (8 × 8 art pixels); the bitmap font draws the same coin.
Canvas coinArt(int spinFrame);

}  // namespace assetgen
