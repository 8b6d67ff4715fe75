/*
 * Fills one asset set by running the makers of the separate asset groups one after another on the
 * same object.
 */
#include "Generator.h"

#include "audio/Audio.h"
#include "characters/Characters.h"
#include "data/GameData.h"
#include "fonts/Fonts.h"
#include "gameplay/Gameplay.h"
#include "hud/Hud.h"
#include "particles/Particles.h"
#include "screens/Screens.h"

namespace assetgen {

void generateAll(AssetSet& out) {
    // The break data comes out of making the blocks and is needed by makeGameData() below, so this
    // call has to stay ahead of that one.
    const BlockBreakData breakData = makeBlocks(out);
    makePickups(out);
    makeStage(out);
    makeMarkers(out);
    makeCharacterFrames(out);
    makeCharacterEffects(out);
    makeCards(out);
    makeHud(out);
    makeOverlays(out);
    makeTitle(out);
    makeCharacterScreen(out);
    makeTutorial(out);
    makeRussianCaptions(out);
    makeKoreanJapaneseCaptions(out);
    makeWebIcons(out);
    makeDesktopIcons(out);
    makeFonts(out);
    makeParticles(out);
    makeSounds(out);
    makeMusic(out);
    makeGameData(out, breakData);
}

}  // namespace assetgen
