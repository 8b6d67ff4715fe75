#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "TempDir.h"
#include "engine/Stage.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/PngFile.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Node.h"

// Shared pieces of the drawing tests: pictures written into a temporary asset folder, a
// stage over that folder, an offscreen canvas read back pixel by pixel, and a renderer
// that records what it is asked to draw.

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// Each channel within `tolerance` (rounding in the software rasteriser).
inline ::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance = 2) {
    const bool ok =
        std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

inline std::vector<uint8_t> pixelsOf(int w, int h, const std::function<Rgba(int x, int y)>& colorAt) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = colorAt(x, y);
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = uint8_t(c.a);
        }
    return rgba;
}

// A PNG whose pixel (x, y), counted from the top left, is colorAt(x, y).
inline void writePng(const std::filesystem::path& file, int w, int h,
                     const std::function<Rgba(int x, int y)>& colorAt) {
    const auto rgba = pixelsOf(w, h, colorAt);
    ASSERT_TRUE(engine::writePngFile(file, rgba.data(), w, h)) << file;
}

inline engine::Ref<engine::Texture> solidTexture(int w, int h, Rgba c) {
    return engine::make<engine::Texture>(w, h, pixelsOf(w, h, [&](int, int) { return c; }));
}

// A live stage whose only asset folder is a fresh temporary one.
class StageFixture : public ::testing::Test {
protected:
    StageFixture() {
        engine::Stage::Config config;
        config.assetRoots = {assets.path()};
        stage = std::make_unique<engine::Stage>(std::move(config));
    }
    TempDir assets;
    std::unique_ptr<engine::Stage> stage;
};

// An offscreen target of w x h pixels for a design of the given size (1:1 by default).
class Canvas {
public:
    Canvas(int w, int h) : Canvas(w, h, {float(w), float(h)}) {}
    Canvas(int w, int h, engine::Size design)
        : renderer(engine::SdlRenderer::createOffscreen(w, h, design)) {}

    // Draws `root` (with its own transform) over `background`, then reads the pixels back.
    void draw(engine::Node& root, engine::Color4B background = {0, 0, 0, 255}) {
        renderer->beginFrame(background);
        root.visit(*renderer, engine::AffineTransform::identity());
        finish();
    }
    void finish() {
        renderer->endFrame();
        pixels = renderer->readPixels(width, height);
    }
    // Pixel column x, row y counted from the bottom (design orientation).
    Rgba at(int x, int y) const {
        const uint8_t* p = &pixels[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<engine::SdlRenderer> renderer;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

// Keeps every quad it is asked to draw.
class RecordingRenderer : public engine::Renderer {
public:
    struct Quad {
        const engine::Texture* texture;  // null for solid quads
        engine::Vertex corner[4];
        engine::Color4B tint;
        engine::BlendMode blend;
        engine::Vec2 centre() const { return (corner[0].pos + corner[3].pos) / 2; }
    };
    void beginFrame(engine::Color4B) override { quads.clear(); }
    void endFrame() override {}
    void drawQuad(const engine::Texture* t, const engine::Vertex (&q)[4], engine::Color4B tint,
                  engine::BlendMode blend) override {
        quads.push_back({t, {q[0], q[1], q[2], q[3]}, tint, blend});
    }
    void drawSolid(const engine::Vec2 (&q)[4], engine::Color4B color, engine::BlendMode blend) override {
        Quad quad{nullptr, {}, color, blend};
        for (int i = 0; i < 4; ++i) quad.corner[i].pos = q[i];
        quads.push_back(quad);
    }
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
    unsigned quadsThisFrame() const override { return unsigned(quads.size()); }

    void record(engine::Node& root) {
        beginFrame({});
        root.visit(*this, engine::AffineTransform::identity());
    }

    std::vector<Quad> quads;
};
