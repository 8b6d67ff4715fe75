#pragma once

#include <cmath>

#include "core/AssetSet.h"

namespace assetgen {

// Every sound effect, synthesised.
void makeSounds(AssetSet& out);
// The looping background tune, encoded as MP3.
void makeMusic(AssetSet& out);

inline double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

}  // namespace assetgen
