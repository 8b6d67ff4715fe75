#pragma once

#include <optional>

#include "engine/render/Renderer.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// A frame's picture laid out in its node's content space, (0, 0) to the untrimmed size:
// the trimmed part sits at the frame's offset from the centre. Corners in the renderer's
// order (bottom-left, bottom-right, top-left, top-right).
//
// A rotated frame's rect keeps the picture's own (upright) size; in the atlas it covers
// rect.height x rect.width pixels, turned 90 degrees clockwise.
struct FrameQuad {
    Vertex corner[4];

    float minX() const { return corner[0].pos.x; }
    float maxX() const { return corner[3].pos.x; }
    float minY() const { return corner[0].pos.y; }
    float maxY() const { return corner[3].pos.y; }

    // Null when the frame has no texture or an empty rect.
    static std::optional<FrameQuad> of(const SpriteFrame& frame, bool flipX, bool flipY);

    // The part of the quad inside `area` (content space), with texture coordinates to match;
    // null when nothing is left.
    std::optional<FrameQuad> clippedTo(const Rect& area) const;

    // Corners moved into world space.
    void toWorld(const AffineTransform& nodeToWorld, Vertex (&out)[4]) const;
};

}  // namespace engine
