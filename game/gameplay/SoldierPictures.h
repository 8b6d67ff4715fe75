#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {
class Assets;
class TextureCache;
}  // namespace engine

// Each soldier has some 3.5 MB of pictures of its own (its poses, its special, its cards on
// the characters screen). Only the soldier in play keeps them: the pictures every game shows
// (blocks, walls, bullets, the HUD, fonts) stay cached for the whole run, as they are small
// and each game needs them again.

// The soldier a picture belongs to ("CharacterRun_3_0.png", "CharacterSpecialEF_3_1.png",
// "CharacterLayer_Ch_3_Action_0.png": 3), or none ("CharacterNormal_Effect_0.png").
std::optional<int> soldierOfPicture(std::string_view name);

// Forgets the cached pictures of every soldier but `kept` that nothing shows now.
size_t releaseOtherSoldiers(engine::TextureCache& textures, int kept);

// Queues the pictures of the soldier's special, which the game shows only later.
void queueSpecialPictures(const engine::Assets& assets, engine::TextureCache& textures, int soldier);
