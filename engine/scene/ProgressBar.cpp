/*
 * Draws a cut-out of a sprite's frame, sized by a percentage, using the bar's own transform and
 * content size. The sprite is held as a source of frame, flips, colour, opacity and blend mode,
 * not added as a child, so its own position and scale play no part here.
 */
#include "engine/scene/ProgressBar.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/FrameQuad.h"

namespace engine {

namespace {

// Multiplies two channels as fractions of 255, rounded to nearest: 255 leaves the other value as
// it is, and 128 with 128 gives 64.
uint8_t mul(uint8_t a, uint8_t b) {
    return uint8_t((unsigned(a) * unsigned(b) + 127) / 255);
}
float unit(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

Ref<ProgressBar> ProgressBar::create(const Ref<Sprite>& sprite) {
    auto bar = make<ProgressBar>();
    bar->_sprite = sprite;
    bar->setAnchorPoint({0.5f, 0.5f});
    if (sprite) bar->setContentSize(sprite->getContentSize());
    return bar;
}

std::string ProgressBar::pictureName() const {
    return _sprite ? _sprite->pictureName() : std::string();
}

void ProgressBar::setPercentage(float p) {
    _percent = std::clamp(p, 0.0f, 100.0f);
}

void ProgressBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!_sprite || !_sprite->getSpriteFrame() || _percent <= 0) return;
    const auto quad = FrameQuad::of(*_sprite->getSpriteFrame(), _sprite->isFlippedX(), _sprite->isFlippedY());
    if (!quad) return;

    // Along an axis with change rate r the shown share is r * p + (1 - r), placed so that it
    // grows out of the midpoint.
    const float p = _percent / 100;
    const float shareX = unit(_rate.x) * p + (1 - unit(_rate.x));
    const float shareY = unit(_rate.y) * p + (1 - unit(_rate.y));
    const Size size = getContentSize();
    // With width 200, midpoint 0.5, rate 1 and 25 percent, shareX is 0.25, so the strip starts at
    // 0.5 * 0.75 * 200 = 75 and is 50 wide.
    const Rect shown(unit(_midpoint.x) * (1 - shareX) * size.width,
                     unit(_midpoint.y) * (1 - shareY) * size.height, shareX * size.width,
                     shareY * size.height);
    const auto part = quad->clippedTo(shown);
    if (!part) return;

    const Color3B own = getDisplayedColor(), pic = _sprite->getColor();
    const Color4B tint(mul(own.r, pic.r), mul(own.g, pic.g), mul(own.b, pic.b),
                       mul(getDisplayedOpacity(), _sprite->getOpacity()));
    if (tint.a == 0) return;
    Vertex world[4];
    part->toWorld(nodeToWorld, world);
    renderer.drawQuad(_sprite->getTexture().get(), world, tint, _sprite->getBlendMode());
}

}  // namespace engine
