#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Texture.h"

namespace engine {

// One vertex of a textured triangle: position in design units (world space), texture
// coordinates 0..1.
struct Vertex {
    Vec2 pos;
    Vec2 uv;
};

// What the scene graph draws through. Positions are in design units with the origin at
// the bottom left; the renderer maps them to pixels with its design scale.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(Color4B clear) = 0;
    virtual void endFrame() = 0;
    // A quad: 4 vertices in the order bottom-left, bottom-right, top-left, top-right.
    virtual void drawQuad(const Texture* texture, const Vertex (&quad)[4], Color4B tint, BlendMode blend) = 0;
    // A solid quad (same vertex order).
    virtual void drawSolid(const Vec2 (&quad)[4], Color4B color, BlendMode blend) = 0;
    // Clipping to an axis-aligned world rectangle; nested clips intersect.
    virtual void pushClip(const Rect& world) = 0;
    virtual void popClip() = 0;
    // Counts for benchmarks and tests.
    virtual unsigned quadsThisFrame() const = 0;
};

// Draws nothing (pure logic runs).
class NullRenderer : public Renderer {
public:
    void beginFrame(Color4B) override { _quads = 0; }
    void endFrame() override {}
    void drawQuad(const Texture*, const Vertex (&)[4], Color4B, BlendMode) override { ++_quads; }
    void drawSolid(const Vec2 (&)[4], Color4B, BlendMode) override { ++_quads; }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    unsigned quadsThisFrame() const override { return _quads; }

private:
    unsigned _quads = 0;
};

}  // namespace engine
