#include <string>

#include "Characters.h"
#include "Roster.h"

namespace assetgen {

void makeCharacterFrames(AssetSet& out) {
    for (const auto& c : roster()) {
        const std::string n = std::to_string(c.number);
        const std::string kind = "characters_" + n;
        for (int f = 0; f < c.normalCount; ++f)
            out.addEnlarged("CharacterNormal_" + n + "_" + std::to_string(f) + ".png", kind,
                            renderCharacter(c, standingPose(c, f)));
        for (int f = 0; f < c.runCount; ++f)
            out.addEnlarged("CharacterRun_" + n + "_" + std::to_string(f) + ".png", kind,
                            renderCharacter(c, runningPose(c, f)));
        for (int f = 0; f < c.attackCount; ++f)
            out.addEnlarged("CharacterAttack_" + n + "_" + std::to_string(f) + ".png", kind,
                            renderCharacter(c, attackPose(c, f)));
        out.addEnlarged("CharacterStern_" + n + ".png", kind, renderCharacter(c, stunnedPose(c)));
        for (int f = 0; f < 2; ++f)
            out.addEnlarged("CharacterBooster_" + n + "_" + std::to_string(f) + ".png", kind,
                            renderCharacter(c, boosterPose(c, f)));
        for (int k = 0; k < c.specialCount; ++k)
            out.addEnlarged("CharacterSpecial_" + n + "_" + std::to_string(k) + ".png", kind,
                            renderCharacter(c, specialPose(c, k)));
    }
}

}  // namespace assetgen
