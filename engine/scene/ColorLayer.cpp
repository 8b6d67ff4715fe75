/*
 * Draws a node's content rectangle in one colour: the constructor splits the colour into the
 * node's colour and opacity, and draw() joins the displayed values again for the renderer.
 */
#include "engine/scene/ColorLayer.h"

#include "engine/render/Renderer.h"

namespace engine {

ColorLayer::ColorLayer(Color4B color) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

Ref<ColorLayer> ColorLayer::create(Color4B color) {
    return make<ColorLayer>(color);
}

Ref<ColorLayer> ColorLayer::create(Color4B color, float width, float height) {
    auto layer = make<ColorLayer>(color);
    layer->setContentSize({width, height});
    return layer;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size s = getContentSize();
    if (getDisplayedOpacity() == 0 || s.width <= 0 || s.height <= 0) return;
    // Each corner is transformed by itself, because a turned node's rectangle is not upright in
    // the world.
    const Vec2 quad[4] = {nodeToWorld.apply(Vec2{0, 0}), nodeToWorld.apply(Vec2{s.width, 0}),
                          nodeToWorld.apply(Vec2{0, s.height}), nodeToWorld.apply(Vec2{s.width, s.height})};
    renderer.drawSolid(quad, Color4B(getDisplayedColor(), getDisplayedOpacity()), _blend);
}

}  // namespace engine
