#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/PixelBlend.h"
#include "engine/render/PixelRuns.h"
#include "engine/render/Resample.h"
#include "engine/render/SoftwareBlitter.h"
#include "engine/scene/Texture.h"

using namespace engine;

namespace {

constexpr int kW = 70, kH = 24;

// A picture with every kind of stretch a row can hold: clear edges, long and short opaque
// runs, short and long clear gaps, soft alphas, pixels that change kind every one to three
// pixels, a row all clear and one all opaque; rows shifted so that no two cut alike.
std::vector<uint8_t> mixedPicture() {
    std::vector<uint8_t> rgba(size_t(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int u = (x + y * 3) % kW;
            int a = 0;
            if (y == 5)
                a = 0;
            else if (y == 9)
                a = 255;
            else if (u < 5)
                a = 0;
            else if (u < 19)
                a = 255;
            else if (u < 22)
                a = 0;  // a short gap
            else if (u < 30)
                a = 17 + u * 7;  // soft
            else if (u < 33)
                a = 255;  // a short opaque run
            else if (u < 44)
                a = 0;  // a long gap
            else if (u < 60)
                a = (u * u / 3) % 3 == 0 ? 0 : (u % 2 ? 255 : 90);
            else
                a = 255;  // opaque to the edge
            uint8_t* p = &rgba[(size_t(y) * kW + size_t(x)) * 4];
            p[0] = uint8_t(x * 13), p[1] = uint8_t(y * 29), p[2] = uint8_t(x * y), p[3] = uint8_t(a);
        }
    return rgba;
}

std::vector<uint8_t> noise(size_t bytes, uint32_t seed) {
    std::vector<uint8_t> out(bytes);
    for (uint8_t& b : out) b = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
    return out;
}

// `source` blended pixel by pixel onto `target` (both `width` wide, rows packed).
void blendEachPixel(uint8_t* target, int targetPitch, const uint8_t* source, int sourcePitch, int width,
                    int height, uint8_t fade, BlendMode blend) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixel::blend(target + size_t(y) * size_t(targetPitch) + size_t(x) * 4,
                         pixel::load(source + size_t(y) * size_t(sourcePitch) + size_t(x) * 4), fade, blend);
}

struct Cut {
    int x, y, w, h;
};

TEST(KeptPictures, RunsBlendLikeEachPixel) {
    const std::vector<uint8_t> picture = mixedPicture();
    const PixelRuns runs({picture.data(), kW * 4}, kW, kH);
    ASSERT_EQ(runs.height(), kH);
    EXPECT_TRUE(runs.row(5).empty());
    ASSERT_EQ(runs.row(9).size(), 1u);
    EXPECT_EQ(runs.row(9)[0], (PixelRuns::Run{0, kW, true}));

    // Whole, cut inside runs at both ends, one column, past the short runs only.
    const Cut cuts[] = {{0, 0, kW, kH}, {7, 2, 40, 15}, {20, 0, 1, kH}, {31, 4, 39, 3}, {0, 9, kW, 1}};
    for (BlendMode blend : {BlendMode::Normal, BlendMode::Additive})
        for (int fade : {255, 140, 1})
            for (const Cut& cut : cuts) {
                const std::vector<uint8_t> before =
                    noise(size_t(cut.w) * size_t(cut.h) * 4, 7u + uint32_t(cut.x));
                std::vector<uint8_t> want = before, got = before;
                const uint8_t* corner = picture.data() + (size_t(cut.y) * kW + size_t(cut.x)) * 4;
                blendEachPixel(want.data(), cut.w * 4, corner, kW * 4, cut.w, cut.h, uint8_t(fade), blend);
                compositeRuns({picture.data(), kW * 4}, runs, cut.x, cut.y, cut.w, cut.h,
                              {got.data(), cut.w * 4}, uint8_t(fade), blend);
                EXPECT_EQ(got, want) << "blend " << int(blend) << " fade " << fade << " cut at " << cut.x
                                     << "," << cut.y << " " << cut.w << "x" << cut.h;
            }
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// Through the blitter, frame after frame (the first draws straight on, later ones from the
// kept picture and the plain copy's runs), cut by a clip: the pixels the resampled picture
// gives blended one by one.
TEST(KeptPictures, BlitterDrawsKeptAndPlainPicturesLikeEachPixel) {
    constexpr int kTargetW = 160, kTargetH = 64;
    const auto texture = std::make_shared<Texture>(kW, kH, mixedPicture());
    texture->setAliased(true);
    std::unique_ptr<SDL_Surface, SurfaceFree> target(
        SDL_CreateRGBSurfaceWithFormat(0, kTargetW, kTargetH, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(target);
    ASSERT_EQ(target->pitch, kTargetW * 4);
    const std::vector<uint8_t> background = noise(size_t(kTargetW) * kTargetH * 4, 99u);

    TexelPlacement scaled;  // twice as wide, a little taller: a kept picture
    scaled.source = {0, 0, kW, kH};
    scaled.origin = {3, 2};
    scaled.alongX = {float(kW) * 2, 0};
    scaled.alongY = {0, float(kH) * 2.5f};
    TexelPlacement plain = scaled;  // unscaled, a part of the texture
    plain.source = {4, 1, kW - 2, kH - 1};
    plain.origin = {4, 0};  // cut by the clip at the top and the left
    plain.alongX = {float(plain.source.width()), 0};
    plain.alongY = {0, float(plain.source.height())};
    const PixelRect clip{10, 6, 140, 50};

    SoftwareBlitter blitter;
    struct Frame {
        uint8_t fade;
        BlendMode blend;
    };
    const Frame frames[] = {{255, BlendMode::Normal},
                            {255, BlendMode::Normal},
                            {120, BlendMode::Normal},
                            {255, BlendMode::Additive},
                            {60, BlendMode::Additive}};
    for (const Frame& frame : frames) {
        std::memcpy(target->pixels, background.data(), background.size());
        std::vector<uint8_t> want = background;
        for (const TexelPlacement* p : {&scaled, &plain}) {
            blitter.draw(target.get(), *texture, *p, {255, 255, 255, frame.fade}, frame.blend, clip);
            const PixelRect window = coveredPixels(*p, clip);
            std::vector<uint8_t> resampled(size_t(window.w) * size_t(window.h) * 4);
            resample(texture->pixels().data(), kW, kH,
                     {p->source, p->origin - Vec2{float(window.x), float(window.y)}, p->alongX, p->alongY},
                     {0, 0, window.w, window.h}, {255, 255, 255, 255}, false, resampled.data(), window.w * 4);
            blendEachPixel(want.data() + (size_t(window.y) * kTargetW + size_t(window.x)) * 4, kTargetW * 4,
                           resampled.data(), window.w * 4, window.w, window.h, frame.fade, frame.blend);
        }
        blitter.endFrame();
        const auto* got = static_cast<const uint8_t*>(target->pixels);
        EXPECT_EQ(std::vector<uint8_t>(got, got + want.size()), want)
            << "fade " << int(frame.fade) << " blend " << int(frame.blend);
    }
}

// What is held back (the frame's clear, opaque copies) is drawn only where something that
// does not cover it is drawn, or at the end: frame after frame, over a target full of noise,
// the pixels come out as the clear and every picture blended pixel by pixel in turn.
TEST(KeptPictures, HeldBackDrawingMatchesDrawingInTurn) {
    constexpr int kTargetW = 120, kTargetH = 90;
    std::vector<uint8_t> solid = noise(3 * 2 * 4, 5u), floor = noise(4 * 4 * 4, 6u);
    for (size_t i = 3; i < solid.size(); i += 4) solid[i] = 255;
    for (size_t i = 3; i < floor.size(); i += 4) floor[i] = i < 16 ? 0 : 255;  // a clear top row
    const auto wall = std::make_shared<Texture>(3, 2, solid);
    const auto ground = std::make_shared<Texture>(4, 4, floor);
    const auto speck = std::make_shared<Texture>(3, 2, noise(3 * 2 * 4, 7u));
    const auto picture = std::make_shared<Texture>(kW, kH, mixedPicture());
    for (const auto& t : {wall, ground, speck, picture}) t->setAliased(true);
    const PixelRect screen{0, 0, kTargetW, kTargetH};
    const Color4B clear{10, 20, 30, 255};

    struct Draw {
        const Texture* texture;  // null for a fill of `tint`
        Vec2 origin, size;
        Color4B tint;
        BlendMode blend;
        PixelRect clip;
    };
    std::vector<Draw> draws = {
        // A background in two opaque parts, the right one cut by a clip; a floor over them
        // whose rows are opaque but the top; a picture over their seam and the band below.
        {wall.get(), {0, 0}, {30, 60}, {255, 255, 255, 255}, BlendMode::Normal, screen},
        {wall.get(), {30, 0}, {60, 60}, {255, 255, 255, 255}, BlendMode::Normal, {0, 0, 80, 90}},
        {ground.get(), {10, 30}, {64, 40}, {255, 255, 255, 255}, BlendMode::Normal, screen},
        {picture.get(), {20, 40}, {50, 40}, {255, 255, 255, 255}, BlendMode::Normal, screen},
        {wall.get(), {50, 10}, {12, 12}, {255, 255, 255, 255}, BlendMode::Normal, screen},
        {ground.get(), {0, 70}, {40, 16}, {255, 255, 255, 90}, BlendMode::Normal, screen},  // faded
        {nullptr, {95, 0}, {10, 30}, {200, 100, 0, 255}, BlendMode::Normal, screen},
        {nullptr, {90, 20}, {20, 30}, {0, 100, 200, 120}, BlendMode::Additive, screen},
    };
    std::unique_ptr<SDL_Surface, SurfaceFree> target(
        SDL_CreateRGBSurfaceWithFormat(0, kTargetW, kTargetH, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(target);
    SoftwareBlitter blitter;
    // Three frames each way: drawn straight on, then from kept pictures; the second way
    // scatters more pieces than are followed one by one.
    for (int frame = 0; frame < 6; ++frame) {
        std::vector<Draw> all = draws;
        for (int i = 0; i < (frame < 3 ? 4 : 60); ++i)
            all.push_back({i % 3 ? speck.get() : wall.get(),
                           {float(i % 10 * 12), float(62 + i / 10 * 5)},
                           {5, 4},
                           {255, 255, 255, 200},
                           BlendMode::Normal,
                           screen});
        const std::vector<uint8_t> before = noise(size_t(kTargetW) * kTargetH * 4, 31u + uint32_t(frame));
        std::vector<uint8_t> want = before;
        const uint8_t clearBytes[4] = {clear.r, clear.g, clear.b, clear.a};
        for (size_t i = 0; i < want.size(); i += 4) std::memcpy(&want[i], clearBytes, 4);
        for (const Draw& d : all) {
            if (!d.texture) {
                const PixelRect r{int(d.origin.x), int(d.origin.y), int(d.size.x), int(d.size.y)};
                const uint8_t bytes[4] = {d.tint.r, d.tint.g, d.tint.b, d.tint.a};
                for (int y = r.y; y < r.y + r.h; ++y)
                    for (int x = r.x; x < r.x + r.w; ++x)
                        pixel::blend(&want[(size_t(y) * kTargetW + size_t(x)) * 4], pixel::load(bytes), 255,
                                     d.blend);
                continue;
            }
            const TexelPlacement p{
                {0, 0, d.texture->width(), d.texture->height()}, d.origin, {d.size.x, 0}, {0, d.size.y}};
            const PixelRect window = coveredPixels(p, d.clip);
            std::vector<uint8_t> resampled(size_t(window.w) * size_t(window.h) * 4);
            resample(d.texture->pixels().data(), d.texture->width(), d.texture->height(),
                     {p.source, p.origin - Vec2{float(window.x), float(window.y)}, p.alongX, p.alongY},
                     {0, 0, window.w, window.h}, {255, 255, 255, 255}, false, resampled.data(), window.w * 4);
            blendEachPixel(want.data() + (size_t(window.y) * kTargetW + size_t(window.x)) * 4, kTargetW * 4,
                           resampled.data(), window.w * 4, window.w, window.h, d.tint.a, d.blend);
        }

        std::memcpy(target->pixels, before.data(), before.size());
        blitter.clearLater(clear);
        for (const Draw& d : all) {
            if (!d.texture) {
                blitter.fill(target.get(), {int(d.origin.x), int(d.origin.y), int(d.size.x), int(d.size.y)},
                             d.tint, d.blend, d.clip);
                continue;
            }
            const TexelPlacement p{
                {0, 0, d.texture->width(), d.texture->height()}, d.origin, {d.size.x, 0}, {0, d.size.y}};
            blitter.draw(target.get(), *d.texture, p, d.tint, d.blend, d.clip);
        }
        blitter.drawHeldBack(target.get());
        blitter.endFrame();
        const auto* got = static_cast<const uint8_t*>(target->pixels);
        EXPECT_EQ(std::vector<uint8_t>(got, got + before.size()), want) << "frame " << frame;
    }
}

}  // namespace
