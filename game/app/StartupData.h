#pragma once

// What the logo scene does before its first frame: the first-run values of the store, the
// shared data object, "GameData.plist" and the block sprite sheet. A game started directly
// (without the logo) runs the same.
namespace StartupData {

void setData();

}  // namespace StartupData
