/*
 * Turns a sprite frame into four vertices, with positions in content space and texture coordinates
 * as fractions of the texture. of() settles trimming, atlas rotation and flips once, so
 * clippedTo() and toWorld() work from the corners alone. Flips swap texture coordinates but leave
 * corner 0 the lowest and corner 3 the highest, which minX() to maxY() rely on.
 */
#include "engine/scene/FrameQuad.h"

#include <algorithm>
#include <utility>

namespace engine {

std::optional<FrameQuad> FrameQuad::of(const SpriteFrame& frame, bool flipX, bool flipY) {
    const Texture* texture = frame.texture().get();
    const Rect r = frame.rect();
    if (!texture || texture->width() <= 0 || texture->height() <= 0 || r.size.width <= 0 ||
        r.size.height <= 0)
        return std::nullopt;

    const Size full = frame.originalSize();
    // A part 40 wide in a picture 100 wide with offset 5 starts at (100 - 40) / 2 + 5 = 35;
    // flipped, at 100 - 35 - 40 = 25.
    float x0 = (full.width - r.size.width) / 2 + frame.offset().x;
    const float y0 = (full.height - r.size.height) / 2 + frame.offset().y;
    float ny0 = y0;
    // Mirroring applies to the whole untrimmed picture, so the trimmed part moves too.
    if (flipX) x0 = full.width - x0 - r.size.width;
    if (flipY) ny0 = full.height - y0 - r.size.height;
    const float x1 = x0 + r.size.width, y1 = ny0 + r.size.height;

    const float tw = float(texture->width()), th = float(texture->height());
    const Vec2 px = r.origin;
    FrameQuad q;
    q.corner[0].pos = {x0, ny0};
    q.corner[1].pos = {x1, ny0};
    q.corner[2].pos = {x0, y1};
    q.corner[3].pos = {x1, y1};
    if (frame.rotated()) {
        // Width and height change places: going right in the picture raises v, going up raises u.
        const float u0 = px.x / tw, u1 = (px.x + r.size.height) / tw;
        const float v0 = px.y / th, v1 = (px.y + r.size.width) / th;
        q.corner[0].uv = {u0, v0};
        q.corner[1].uv = {u0, v1};
        q.corner[2].uv = {u1, v0};
        q.corner[3].uv = {u1, v1};
    } else {
        const float u0 = px.x / tw, u1 = (px.x + r.size.width) / tw;
        const float v0 = px.y / th, v1 = (px.y + r.size.height) / th;
        q.corner[0].uv = {u0, v1};
        q.corner[1].uv = {u1, v1};
        q.corner[2].uv = {u0, v0};
        q.corner[3].uv = {u1, v0};
    }
    if (flipX) {
        std::swap(q.corner[0].uv, q.corner[1].uv);
        std::swap(q.corner[2].uv, q.corner[3].uv);
    }
    if (flipY) {
        std::swap(q.corner[0].uv, q.corner[2].uv);
        std::swap(q.corner[1].uv, q.corner[3].uv);
    }
    return q;
}

std::optional<FrameQuad> FrameQuad::clippedTo(const Rect& area) const {
    const float x0 = std::max(minX(), area.minX()), x1 = std::min(maxX(), area.maxX());
    const float y0 = std::max(minY(), area.minY()), y1 = std::min(maxY(), area.maxY());
    if (x1 <= x0 || y1 <= y0) return std::nullopt;

    // Texture coordinates are affine over the quad (rotation and flips included).
    const Vec2 base = corner[0].uv;
    // Three corners are enough. If u runs from 0.2 to 0.4 over x 0 to 100, a cut at x = 25 gives
    // 0.25. The overlap found above is not empty, so w and h are not 0.
    const Vec2 alongX = corner[1].uv - base, alongY = corner[2].uv - base;
    const float w = maxX() - minX(), h = maxY() - minY();
    auto uvAt = [&](float x, float y) {
        return base + alongX * ((x - minX()) / w) + alongY * ((y - minY()) / h);
    };

    FrameQuad q;
    const Vec2 pos[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    for (int i = 0; i < 4; ++i) q.corner[i] = {pos[i], uvAt(pos[i].x, pos[i].y)};
    return q;
}

void FrameQuad::toWorld(const AffineTransform& nodeToWorld, Vertex (&out)[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = {nodeToWorld.apply(corner[i].pos), corner[i].uv};
}

}  // namespace engine
