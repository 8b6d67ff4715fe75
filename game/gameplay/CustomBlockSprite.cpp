/*
 * Builds block sprites from a file, a frame or a frame name, returning null when the picture is
 * missing so the caller can fall back to createEmpty().
 */
#include "game/gameplay/CustomBlockSprite.h"

#include "engine/Stage.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

using engine::Ref;

Ref<CustomBlockSprite> CustomBlockSprite::create(const char* file) {
    // Tested before construction, so a missing picture costs no half-made block.
    if (!engine::Stage::current().textures().get(file)) return nullptr;
    auto block = engine::make<CustomBlockSprite>();
    block->setTexture(std::string(file));
    return block;
}

Ref<CustomBlockSprite> CustomBlockSprite::createWithSpriteFrame(const Ref<engine::SpriteFrame>& frame) {
    if (!frame) return nullptr;
    auto block = engine::make<CustomBlockSprite>();
    block->setSpriteFrame(frame);
    return block;
}

Ref<CustomBlockSprite> CustomBlockSprite::createWithSpriteFrameName(const char* name) {
    // A null frame from the cache passes through as a null block.
    return createWithSpriteFrame(engine::Stage::current().spriteFrames().get(name));
}

Ref<CustomBlockSprite> CustomBlockSprite::createEmpty() {
    return engine::make<CustomBlockSprite>();
}
