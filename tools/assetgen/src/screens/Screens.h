#pragma once

#include "core/AssetSet.h"

namespace assetgen {

// Continue offer, game-over view, pause layer and options overlay.
void makeOverlays(AssetSet& out);
// Title screen, coin box, logo and the three title images.
void makeTitle(AssetSet& out);
// Character selection board and its buttons.
void makeCharacterScreen(AssetSet& out);
// Tutorial hand and callouts.
void makeTutorial(AssetSet& out);
// Caption pictures of the Russian texts.
void makeRussianCaptions(AssetSet& out);
// Caption pictures of the Korean and Japanese texts.
void makeKoreanJapaneseCaptions(AssetSet& out);
// Home-screen icons of the browser build, under web/.
void makeWebIcons(AssetSet& out);
void makeDesktopIcons(AssetSet& out);

}  // namespace assetgen
