#pragma once

#include <string>

#include "engine/scene/Texture.h"

namespace engine {

// A rectangle of a texture, with the trimming data of a texture atlas.
class SpriteFrame {
public:
    static Ref<SpriteFrame> create(Ref<Texture> texture, Rect rect);
    static Ref<SpriteFrame> create(Ref<Texture> texture, Rect rect, bool rotated, Vec2 offset,
                                   Size originalSize);

    const Ref<Texture>& texture() const { return _texture; }
    Rect rect() const { return _rect; }        // in texture pixels, top-left origin
    bool rotated() const { return _rotated; }  // stored rotated 90 degrees clockwise in the atlas
    Vec2 offset() const { return _offset; }    // of the trimmed centre from the untrimmed centre
    Size originalSize() const { return _originalSize; }
    const std::string& name() const { return _name; }
    void setName(std::string n) { _name = std::move(n); }

private:
    Ref<Texture> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
    std::string _name;
};

}  // namespace engine
