#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// A HUD picture drawn as pixel art (nearest-neighbour sampling) at the given scale.
inline engine::Ref<engine::Sprite> pixelSprite(const std::string& picture, float scale = 1) {
    auto sprite = engine::Sprite::create(picture);
    if (const auto texture = sprite->getTexture()) texture->setAliased(true);
    sprite->setScale(scale);
    return sprite;
}
