// The engine's cost of drawing a frame of 1,000 moving, rotating sprites offscreen at
// 640 x 1136, against the same quads sent with bare SDL_RenderGeometry calls to the same
// kind of software renderer in the same run.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/SdlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kSprites = 1000;
constexpr int kWidth = 640, kHeight = 1136;
constexpr int kSide = 32;

std::vector<uint8_t> ballPixels() {
    std::vector<uint8_t> rgba(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float dx = float(x) - kSide / 2 + 0.5f, dy = float(y) - kSide / 2 + 0.5f;
            const bool inside = dx * dx + dy * dy < kSide * kSide / 4;
            uint8_t* p = &rgba[size_t(y * kSide + x) * 4];
            p[0] = uint8_t(128 + x * 4);
            p[1] = uint8_t(64 + y * 4);
            p[2] = 200;
            p[3] = inside ? 255 : 0;
        }
    return rgba;
}

// Where sprite i is in frame f, in design units, and its rotation in degrees (clockwise).
struct Pose {
    float x, y, degrees;
};
Pose pose(int i, int frame) {
    const float t = float(frame) / 60;
    return {std::fmod(float(i * 37) + 90 * t, float(kWidth)),
            std::fmod(float(i * 91) + 60 * t, float(kHeight)), float(i * 7) + 180 * t};
}

// Argument: 1 for a pixel-art (nearest-neighbour) texture, 0 for a smooth one.
void BM_EngineFrame(benchmark::State& state) {
    auto renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight, {kWidth, kHeight});
    auto texture = engine::make<engine::Texture>(kSide, kSide, ballPixels(), "ball");
    texture->setAliased(state.range(0) == 1);
    auto root = engine::Node::create();
    std::vector<engine::Ref<engine::Sprite>> sprites;
    for (int i = 0; i < kSprites; ++i) {
        sprites.push_back(engine::Sprite::createWithTexture(texture));
        root->addChild(sprites.back());
    }
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            const Pose p = pose(i, frame);
            sprites[size_t(i)]->setPosition(p.x, p.y);
            sprites[size_t(i)]->setRotation(p.degrees);
        }
        renderer->beginFrame({20, 20, 30, 255});
        root->visit(*renderer, engine::AffineTransform::identity());
        renderer->endFrame();
        ++frame;
    }
    state.counters["quads"] = renderer->quadsThisFrame();
}
BENCHMARK(BM_EngineFrame)->ArgName("aliased")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BareSdlFrame(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    const std::vector<uint8_t> pixels = ballPixels();
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kSide * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, state.range(0) == 1 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const int indices[6] = {0, 1, 2, 1, 3, 2};
    const SDL_Color white{255, 255, 255, 255};
    int frame = 0;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 20, 20, 30, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < kSprites; ++i) {
            const Pose p = pose(i, frame);
            const float a = p.degrees * std::numbers::pi_v<float> / 180;
            const float c = std::cos(a) * kSide / 2, s = std::sin(a) * kSide / 2;
            // Screen space is y down, so clockwise on screen is a positive angle here.
            const float cx = p.x, cy = float(kHeight) - p.y;
            auto at = [&](float u, float v) { return SDL_FPoint{cx + u * c - v * s, cy + u * s + v * c}; };
            const SDL_Vertex quad[4] = {{at(-1, 1), white, {0, 1}},
                                        {at(1, 1), white, {1, 1}},
                                        {at(-1, -1), white, {0, 0}},
                                        {at(1, -1), white, {1, 0}}};
            SDL_RenderGeometry(renderer, texture, quad, 4, indices, 6);
        }
        SDL_RenderPresent(renderer);
        ++frame;
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_BareSdlFrame)->ArgName("aliased")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The scene walk alone (transforms, vertices), with no pixels touched.
void BM_EngineSceneWalk(benchmark::State& state) {
    engine::NullRenderer renderer;
    auto texture = engine::make<engine::Texture>(kSide, kSide, ballPixels(), "ball");
    auto root = engine::Node::create();
    std::vector<engine::Ref<engine::Sprite>> sprites;
    for (int i = 0; i < kSprites; ++i) {
        sprites.push_back(engine::Sprite::createWithTexture(texture));
        root->addChild(sprites.back());
    }
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            const Pose p = pose(i, frame);
            sprites[size_t(i)]->setPosition(p.x, p.y);
            sprites[size_t(i)]->setRotation(p.degrees);
        }
        renderer.beginFrame({});
        root->visit(renderer, engine::AffineTransform::identity());
        renderer.endFrame();
        ++frame;
    }
}
BENCHMARK(BM_EngineSceneWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
