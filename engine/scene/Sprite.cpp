/*
 * Shows one SpriteFrame as a quad. The setters taking a name look it up in the stage's caches and
 * pass the result to the setters taking an object, which end in setSpriteFrame, where frame, name
 * and content size change together. draw builds the quad from the current frame and flips each
 * time, so changes show at the next draw.
 */
#include "engine/scene/Sprite.h"

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameQuad.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

// Returns null when there is no current stage; the callers then go on with an empty picture.
Stage* stageFor(const std::string& what) {
    Stage* stage = Stage::currentOrNull();
    if (!stage) logOnce(LogLevel::Error, "No stage to load " + what + " from");
    return stage;
}

}  // namespace

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Ref<Sprite> Sprite::create() {
    return make<Sprite>();
}

Ref<Sprite> Sprite::create(const std::string& pictureFile) {
    auto sprite = make<Sprite>();
    sprite->setTexture(pictureFile);
    return sprite;
}

Ref<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto sprite = make<Sprite>();
    sprite->setSpriteFrame(frameName);
    return sprite;
}

Ref<Sprite> Sprite::createWithSpriteFrame(const Ref<SpriteFrame>& frame) {
    auto sprite = make<Sprite>();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Ref<Sprite> Sprite::createWithTexture(const Ref<Texture>& texture) {
    auto sprite = make<Sprite>();
    sprite->setTexture(texture);
    return sprite;
}

Ref<Sprite> Sprite::createPixelArt(const std::string& pictureFile, float scale) {
    auto sprite = create(pictureFile);
    sprite->setPixelArt();
    sprite->setScale(scale);
    return sprite;
}

void Sprite::setPixelArt() {
    if (const auto texture = getTexture()) texture->setAliased(true);
}

void Sprite::setTexture(const std::string& pictureFile) {
    Ref<Texture> texture;
    if (Stage* stage = stageFor(pictureFile)) texture = stage->textures().get(pictureFile);
    setTexture(texture);
    // Must come after the call above, which overwrites the name, with an empty one if loading
    // failed. This way pictureName still reports the file that was asked for.
    _pictureName = pictureFile;
}

void Sprite::setTexture(const Ref<Texture>& texture) {
    if (!texture) {
        // The typed empty Ref selects the frame overload rather than the one taking a name.
        setSpriteFrame(Ref<SpriteFrame>());
        return;
    }
    // The frame covers the whole texture, so the content size becomes the texture's size.
    auto frame = SpriteFrame::create(texture, Rect({0, 0}, texture->size()));
    frame->setName(texture->name());
    setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    Ref<SpriteFrame> frame;
    if (Stage* stage = stageFor(frameName)) frame = stage->spriteFrames().get(frameName);
    setSpriteFrame(frame);
    // Set last for the same reason as in setTexture: a frame that was not found still leaves its
    // requested name.
    _pictureName = frameName;
}

void Sprite::setSpriteFrame(const Ref<SpriteFrame>& frame) {
    _frame = frame;
    _pictureName = frame ? frame->name() : std::string();
    setContentSize(frame ? frame->originalSize() : Size{});
}

void Sprite::setTextureRect(Rect rect) {
    Ref<Texture> texture = getTexture();
    if (!texture) return;
    // A new frame is made instead of changing the current one, which other sprites may share. The
    // picture name carries over, and the content size becomes that of the rectangle.
    auto frame = SpriteFrame::create(texture, rect);
    frame->setName(_pictureName);
    _frame = frame;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!_frame || getDisplayedOpacity() == 0) return;
    const auto quad = FrameQuad::of(*_frame, _flipX, _flipY);
    if (!quad) return;
    Vertex world[4];
    quad->toWorld(nodeToWorld, world);
    renderer.drawQuad(_frame->texture().get(), world, Color4B(getDisplayedColor(), getDisplayedOpacity()),
                      _blend);
}

}  // namespace engine
