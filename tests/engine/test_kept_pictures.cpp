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

// The clear left pending is done only where something is drawn that does not cover it with
// opaque pixels: frame after frame the target comes out as with the clear done first, over
// a target full of noise.
TEST(KeptPictures, PendingClearMatchesClearingFirst) {
    constexpr int kTargetW = 120, kTargetH = 90;
    const auto opaque = std::make_shared<Texture>(3, 2, noise(3 * 2 * 4, 5u));
    std::vector<uint8_t> solid = noise(3 * 2 * 4, 5u);
    for (size_t i = 3; i < solid.size(); i += 4) solid[i] = 255;
    const auto wall = std::make_shared<Texture>(3, 2, solid);
    const auto picture = std::make_shared<Texture>(kW, kH, mixedPicture());
    const auto scaledTo = [](const Texture& t, Vec2 origin, Vec2 size) {
        return TexelPlacement{{0, 0, t.width(), t.height()}, origin, {size.x, 0}, {0, size.y}};
    };
    const PixelRect screen{0, 0, kTargetW, kTargetH};
    const Color4B white{255, 255, 255, 255};
    const Color4B clear{10, 20, 30, 255};

    std::unique_ptr<SDL_Surface, SurfaceFree> lazy(
        SDL_CreateRGBSurfaceWithFormat(0, kTargetW, kTargetH, 32, SDL_PIXELFORMAT_RGBA32));
    std::unique_ptr<SDL_Surface, SurfaceFree> eager(
        SDL_CreateRGBSurfaceWithFormat(0, kTargetW, kTargetH, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(lazy && eager);
    SoftwareBlitter lazyBlitter, eagerBlitter;
    // Three frames each way: drawn straight on, then from kept pictures; the last way scatters
    // more pieces than the clear follows one by one.
    for (int frame = 0; frame < 6; ++frame) {
        const int scattered = frame < 3 ? 4 : 24;
        const std::vector<uint8_t> before = noise(size_t(kTargetW) * kTargetH * 4, 31u + uint32_t(frame));
        for (SDL_Surface* target : {lazy.get(), eager.get()})
            std::memcpy(target->pixels, before.data(), before.size());
        lazyBlitter.clearLater(clear);
        eagerBlitter.clearLater(clear);
        eagerBlitter.clearNow(eager.get());
        for (auto [blitter, target] :
             {std::pair{&lazyBlitter, lazy.get()}, std::pair{&eagerBlitter, eager.get()}}) {
            // A background in two opaque parts, the right one cut by a clip; a picture over
            // their seam and the uncovered band below them; fills opaque and not.
            blitter->draw(target, *wall, scaledTo(*wall, {0, 0}, {30, 60}), white, BlendMode::Normal, screen);
            blitter->draw(target, *wall, scaledTo(*wall, {30, 0}, {60, 60}), white, BlendMode::Normal,
                          {0, 0, 80, 90});
            blitter->draw(target, *picture, scaledTo(*picture, {20, 40}, {50, 40}), white, BlendMode::Normal,
                          screen);
            blitter->fill(target, {95, 0, 10, 30}, {200, 100, 0, 255}, BlendMode::Normal, screen);
            blitter->fill(target, {90, 20, 20, 30}, {0, 100, 200, 120}, BlendMode::Additive, screen);
            // Small pictures scattered over the rest; what is left is cleared at the end.
            for (int i = 0; i < scattered; ++i)
                blitter->draw(target, *opaque,
                              scaledTo(*opaque, {float(80 + i % 6 * 6), float(62 + i / 6 * 7)}, {5, 4}),
                              {255, 255, 255, 200}, BlendMode::Normal, screen);
            blitter->clearNow(target);
            blitter->endFrame();
        }
        const auto* got = static_cast<const uint8_t*>(lazy->pixels);
        const auto* want = static_cast<const uint8_t*>(eager->pixels);
        EXPECT_EQ(std::vector<uint8_t>(got, got + before.size()),
                  std::vector<uint8_t>(want, want + before.size()))
            << "frame " << frame;
    }
}

}  // namespace
