#pragma once

#include "engine/scene/Scene.h"

namespace engine {

// A layer filled with one colour (a full-window rectangle unless resized).
class ColorLayer : public Layer {
public:
    static Ref<ColorLayer> create(Color4B color);
    static Ref<ColorLayer> create(Color4B color, float width, float height);
    explicit ColorLayer(Color4B color);
    std::string typeName() const override { return "ColorLayer"; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void setBlendMode(BlendMode m) { _blend = m; }

private:
    BlendMode _blend = BlendMode::Normal;
};

}  // namespace engine
