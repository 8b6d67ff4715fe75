/*
 * Builds the scrolling stage under a given layer. StageStrips::build attaches the two strips
 * before filling them, lets addTile put three tiles in each, then has both strips place their
 * children and hands them back to the caller.
 */
#include "game/gameplay/StageStrips.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kTiles = 3;
constexpr float kPixelScale = 4;

// Tile `i` of a strip, left to right from the strip's origin.
void addTile(engine::ParallaxNode& strip, const std::string& picture, engine::Vec2 ratio, int i) {
    auto tile = engine::Sprite::createPixelArt(picture, kPixelScale);
    tile->setAnchorPoint({0, 0});
    // The content size leaves out the scale, so it is multiplied in: a picture 180 wide gives
    // tiles at 0, 720 and 1440.
    const float tileW = kPixelScale * tile->getContentSize().width;
    strip.addChild(tile, 0, ratio, engine::Vec2{tileW * static_cast<float>(i), 0});
}

}  // namespace

StageStrips StageStrips::build(engine::Node& layer, int bottomNumber, float backgroundX, float bottomX) {
    StageStrips strips{engine::ParallaxNode::create(), engine::ParallaxNode::create()};
    layer.addChild(strips.background, -1);
    layer.addChild(strips.bottom, 0);
    strips.background->setPosition(backgroundX, 0);
    strips.bottom->setPosition(bottomX, 0);

    const std::string bottomPicture = engine::format("GP_Bottom_%d.png", bottomNumber);
    for (int i = 0; i < kTiles; ++i) {
        addTile(*strips.background, "GP_Background.png", {1, 0}, i);
        addTile(*strips.bottom, bottomPicture, {1, 1}, i);
    }
    strips.background->updateChildPositions();
    strips.bottom->updateChildPositions();
    return strips;
}
