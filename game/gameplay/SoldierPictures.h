#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {
class Assets;
class TextureCache;
}  // namespace engine

// Each soldier has some 3.5 MB of pictures of its own (its poses, its special). Only the
// soldier in play keeps them. Everything else stays cached for the whole run: the pictures
// every game and screen shows (blocks, walls, bullets, the HUD, the menus, fonts; under
// 10 MB in all) and the cards of all soldiers on the characters screen (1.4 MB), which the
// title builds each time it is shown.

// The soldier a picture belongs to ("CharacterRun_3_0.png", "CharacterSpecialEF_3_1.png",
// "CharacterLayer_Ch_3_Action_0.png": 3), or none ("CharacterNormal_Effect_0.png").
std::optional<int> soldierOfPicture(std::string_view name);

// Forgets the cached pictures of play of every soldier but `kept` that nothing shows now.
size_t releaseOtherSoldiers(engine::TextureCache& textures, int kept);

// Queues every picture that stays cached, the title's first, to be read over the frames of
// the logo rather than when a screen is first built.
void queueSharedPictures(const engine::Assets& assets, engine::TextureCache& textures);

// Queues the pictures of the soldier's special, which the game shows only later.
void queueSpecialPictures(const engine::Assets& assets, engine::TextureCache& textures, int soldier);
