// The engine's cost of drawing a frame of 1,000 moving, rotating pixel-art sprites
// offscreen at 640 x 1136, against the same quads sent with bare SDL_RenderGeometry calls to
// the same kind of software renderer, and against one full-frame copy of the pixels. The
// three run interleaved (engine, SDL, copy, engine, ...) for several rounds; the minimum and
// median per frame of each are printed as "key value" lines for scripts/bench.
//
// Only nearest-neighbour sprites are compared: SDL's software geometry ignores linear
// scaling, so a smooth comparison would set our bilinear path against SDL's nearest one.

#include <SDL2/SDL.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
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

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Something that draws frame after frame; each call draws the next one.
using FrameDrawer = std::function<void()>;

class EngineFrames {
public:
    EngineFrames() {
        _renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight, {kWidth, kHeight});
        _texture = engine::make<engine::Texture>(kSide, kSide, ballPixels(), "ball");
        _texture->setAliased(true);
        _root = engine::Node::create();
        for (int i = 0; i < kSprites; ++i) {
            _sprites.push_back(engine::Sprite::createWithTexture(_texture));
            _root->addChild(_sprites.back());
        }
    }
    void draw() {
        for (int i = 0; i < kSprites; ++i) {
            const Pose p = pose(i, _frame);
            _sprites[size_t(i)]->setPosition(p.x, p.y);
            _sprites[size_t(i)]->setRotation(p.degrees);
        }
        _renderer->beginFrame({20, 20, 30, 255});
        _root->visit(*_renderer, engine::AffineTransform::identity());
        _renderer->endFrame();
        ++_frame;
    }

private:
    std::unique_ptr<engine::SdlRenderer> _renderer;
    engine::Ref<engine::Texture> _texture;
    engine::Ref<engine::Node> _root;
    std::vector<engine::Ref<engine::Sprite>> _sprites;
    int _frame = 0;
};

class BareSdlFrames {
public:
    BareSdlFrames() {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        _renderer = SDL_CreateSoftwareRenderer(_surface);
        const std::vector<uint8_t> pixels = ballPixels();
        _texture =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        SDL_UpdateTexture(_texture, nullptr, pixels.data(), kSide * 4);
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(_texture, SDL_ScaleModeNearest);
    }
    ~BareSdlFrames() {
        SDL_DestroyTexture(_texture);
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
    }
    BareSdlFrames(const BareSdlFrames&) = delete;
    BareSdlFrames& operator=(const BareSdlFrames&) = delete;
    void draw() {
        const int indices[6] = {0, 1, 2, 1, 3, 2};
        const SDL_Color white{255, 255, 255, 255};
        SDL_SetRenderDrawColor(_renderer, 20, 20, 30, 255);
        SDL_RenderClear(_renderer);
        for (int i = 0; i < kSprites; ++i) {
            const Pose p = pose(i, _frame);
            const float a = p.degrees * std::numbers::pi_v<float> / 180;
            const float c = std::cos(a) * kSide / 2, s = std::sin(a) * kSide / 2;
            // Screen space is y down, so clockwise on screen is a positive angle here.
            const float cx = p.x, cy = float(kHeight) - p.y;
            auto at = [&](float u, float v) { return SDL_FPoint{cx + u * c - v * s, cy + u * s + v * c}; };
            const SDL_Vertex quad[4] = {{at(-1, 1), white, {0, 1}},
                                        {at(1, 1), white, {1, 1}},
                                        {at(-1, -1), white, {0, 0}},
                                        {at(1, -1), white, {1, 0}}};
            SDL_RenderGeometry(_renderer, _texture, quad, 4, indices, 6);
        }
        SDL_RenderPresent(_renderer);
        ++_frame;
    }

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    int _frame = 0;
};

// One full frame of RGBA pixels copied, the floor under any drawing of a whole frame.
class FrameCopies {
public:
    FrameCopies() : _from(size_t(kWidth) * kHeight * 4, 7), _to(_from.size()) {}
    void draw() {
        _from[size_t(_frame) % _from.size()] = uint8_t(_frame);
        std::memcpy(_to.data(), _from.data(), _from.size());
        if (_to[size_t(_frame) % _to.size()] != uint8_t(_frame)) std::abort();
        ++_frame;
    }

private:
    std::vector<uint8_t> _from, _to;
    int _frame = 0;
};

// The scene walk alone (transforms, vertices), with no pixels touched.
class SceneWalks {
public:
    SceneWalks() {
        _texture = engine::make<engine::Texture>(kSide, kSide, ballPixels(), "ball");
        _root = engine::Node::create();
        for (int i = 0; i < kSprites; ++i) {
            _sprites.push_back(engine::Sprite::createWithTexture(_texture));
            _root->addChild(_sprites.back());
        }
    }
    void draw() {
        for (int i = 0; i < kSprites; ++i) {
            const Pose p = pose(i, _frame);
            _sprites[size_t(i)]->setPosition(p.x, p.y);
            _sprites[size_t(i)]->setRotation(p.degrees);
        }
        _renderer.beginFrame({});
        _root->visit(_renderer, engine::AffineTransform::identity());
        _renderer.endFrame();
        ++_frame;
    }

private:
    engine::NullRenderer _renderer;
    engine::Ref<engine::Texture> _texture;
    engine::Ref<engine::Node> _root;
    std::vector<engine::Ref<engine::Sprite>> _sprites;
    int _frame = 0;
};

// Seconds per frame of `frames` frames.
double perFrame(const FrameDrawer& draw, int frames) {
    const double start = threadSeconds();
    for (int i = 0; i < frames; ++i) draw();
    return (threadSeconds() - start) / frames;
}

}  // namespace

int main() {
    constexpr int kRounds = 7, kFramesPerRound = 40;
    EngineFrames engineFrames;
    BareSdlFrames sdlFrames;
    FrameCopies copies;
    SceneWalks walks;
    struct Entry {
        const char* key;
        FrameDrawer draw;
        int frames;
        std::vector<double> rounds;
    };
    std::vector<Entry> entries = {
        {"engine", [&] { engineFrames.draw(); }, kFramesPerRound, {}},
        {"bare_sdl", [&] { sdlFrames.draw(); }, kFramesPerRound, {}},
        {"memcpy", [&] { copies.draw(); }, kFramesPerRound * 5, {}},
        {"scene_walk", [&] { walks.draw(); }, kFramesPerRound, {}},
    };
    // A round of each first, unmeasured: pictures kept, memory touched.
    for (Entry& e : entries) perFrame(e.draw, 5);
    for (int r = 0; r < kRounds; ++r)
        for (Entry& e : entries) e.rounds.push_back(perFrame(e.draw, e.frames));
    for (Entry& e : entries) {
        std::sort(e.rounds.begin(), e.rounds.end());
        std::printf("render/%s/min_ms %.4f\n", e.key, e.rounds.front() * 1e3);
        std::printf("render/%s/median_ms %.4f\n", e.key, e.rounds[e.rounds.size() / 2] * 1e3);
    }
    return 0;
}
