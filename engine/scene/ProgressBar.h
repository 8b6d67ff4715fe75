#pragma once

#include "engine/scene/Sprite.h"

namespace engine {

// A bar progress timer showing part of a sprite. The shown part grows from the midpoint
// along the axes that the change rate selects ((1, 0) = horizontal, (0, 1) = vertical);
// midpoint (0, 0) grows from the left/bottom.
class ProgressBar : public Node {
public:
    static Ref<ProgressBar> create(const Ref<Sprite>& sprite);
    std::string typeName() const override { return "ProgressBar"; }
    std::string pictureName() const override;

    void setMidpoint(Vec2 m) { _midpoint = m; }
    Vec2 getMidpoint() const { return _midpoint; }
    void setBarChangeRate(Vec2 r) { _rate = r; }
    Vec2 getBarChangeRate() const { return _rate; }
    // Clamped to 0-100.
    void setPercentage(float p);
    float getPercentage() const { return _percent; }
    const Ref<Sprite>& getSprite() const { return _sprite; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    Ref<Sprite> _sprite;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _rate{1, 0};
    float _percent = 0;
};

}  // namespace engine
