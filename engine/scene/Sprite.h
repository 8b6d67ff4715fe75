#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// A textured quad. A sprite whose picture cannot be loaded logs and stays empty (0 x 0).
class Sprite : public Node {
public:
    static Ref<Sprite> create();                                // empty
    static Ref<Sprite> create(const std::string& pictureFile);  // from a picture file
    static Ref<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static Ref<Sprite> createWithSpriteFrame(const Ref<SpriteFrame>& frame);
    static Ref<Sprite> createWithTexture(const Ref<Texture>& texture);
    // From a picture file, sampled nearest-neighbour (pixel art), at the given scale.
    static Ref<Sprite> createPixelArt(const std::string& pictureFile, float scale = 1);
    Sprite();
    std::string typeName() const override { return "Sprite"; }
    std::string pictureName() const override { return _pictureName; }

    // Replace the picture; the content size follows the new picture.
    void setTexture(const std::string& pictureFile);
    void setTexture(const Ref<Texture>& texture);
    void setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(const Ref<SpriteFrame>& frame);
    const Ref<SpriteFrame>& getSpriteFrame() const { return _frame; }
    Ref<Texture> getTexture() const { return _frame ? _frame->texture() : nullptr; }
    // Sub-rectangle of the current texture, in texture pixels (top-left origin).
    void setTextureRect(Rect rect);
    // Samples the current texture nearest-neighbour; the texture is shared, so every sprite
    // showing it turns sharp. Nothing happens to an empty sprite.
    void setPixelArt();

    // Mirrors only the sprite's own picture.
    void setFlippedX(bool f) { _flipX = f; }
    void setFlippedY(bool f) { _flipY = f; }
    bool isFlippedX() const { return _flipX; }
    bool isFlippedY() const { return _flipY; }

    void setBlendMode(BlendMode m) { _blend = m; }
    BlendMode getBlendMode() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Ref<SpriteFrame> _frame;
    std::string _pictureName;
    bool _flipX = false, _flipY = false;
    BlendMode _blend = BlendMode::Normal;
};

}  // namespace engine
