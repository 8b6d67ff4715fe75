/*
 * Builds frames that tie a texture to a rectangle and its placement within an original picture
 * size.
 */
#include "engine/scene/SpriteFrame.h"

namespace engine {

Ref<SpriteFrame> SpriteFrame::create(Ref<Texture> texture, Rect rect) {
    // A plain rectangle is unrotated, has no offset, and its own size serves as the original size.
    return create(std::move(texture), rect, false, {}, rect.size);
}

Ref<SpriteFrame> SpriteFrame::create(Ref<Texture> texture, Rect rect, bool rotated, Vec2 offset,
                                     Size originalSize) {
    auto frame = make<SpriteFrame>();
    frame->_texture = std::move(texture);
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    return frame;
}

}  // namespace engine
