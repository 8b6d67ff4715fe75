#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "RenderFixtures.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"

using namespace engine;

namespace {

// Corners in the renderer's order for an axis-aligned design rectangle.
void rectQuad(const Rect& r, Vertex (&out)[4]) {
    out[0] = {{r.minX(), r.minY()}, {0, 1}};
    out[1] = {{r.maxX(), r.minY()}, {1, 1}};
    out[2] = {{r.minX(), r.maxY()}, {0, 0}};
    out[3] = {{r.maxX(), r.maxY()}, {1, 0}};
}

void rectSolid(const Rect& r, Vec2 (&out)[4]) {
    out[0] = {r.minX(), r.minY()};
    out[1] = {r.maxX(), r.minY()};
    out[2] = {r.minX(), r.maxY()};
    out[3] = {r.maxX(), r.maxY()};
}

void fill(Renderer& renderer, const Rect& r, Color4B c, BlendMode blend = BlendMode::Normal) {
    Vec2 q[4];
    rectSolid(r, q);
    renderer.drawSolid(q, c, blend);
}

TEST(SdlRenderer, QuadLandsOnPixelsWithYFlippedAndDesignScale) {
    struct Case {
        int pixelsW, pixelsH;
        Size design;
        Rect quad;          // design units
        Rect expectPixels;  // x, y from the bottom, w, h in pixels
    };
    const Case cases[] = {
        {640, 1136, {640, 1136}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {320, 568, {640, 1136}, {100, 200, 60, 40}, {50, 100, 30, 20}},  // scale 0.5
        {1280, 2272, {640, 1136}, {5, 7, 10, 10}, {10, 14, 20, 20}},     // scale 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pixelsW << "x" << c.pixelsH);
        Canvas canvas(c.pixelsW, c.pixelsH, c.design);
        canvas.renderer->beginFrame({0, 0, 0, 255});
        fill(*canvas.renderer, c.quad, {255, 0, 0, 255});
        canvas.finish();
        const Rect& e = c.expectPixels;
        const int x0 = int(e.minX()), x1 = int(e.maxX()) - 1, y0 = int(e.minY()), y1 = int(e.maxY()) - 1;
        EXPECT_EQ(canvas.at(x0, y0), kRed);
        EXPECT_EQ(canvas.at(x1, y1), kRed);
        EXPECT_EQ(canvas.at(x0 - 1, y0), (Rgba{0, 0, 0, 255}));
        EXPECT_EQ(canvas.at(x1 + 1, y1), (Rgba{0, 0, 0, 255}));
        EXPECT_EQ(canvas.at(x0, y0 - 1), (Rgba{0, 0, 0, 255}));
        EXPECT_EQ(canvas.at(x1, y1 + 1), (Rgba{0, 0, 0, 255}));
    }
}

TEST(SdlRenderer, NormalAndAdditiveBlendValues) {
    // (200, 0, 0) at alpha 128 over grey 100: normal = s * a + d * (1 - a), additive = s * a + d.
    auto white = solidTexture(4, 4, kWhite);
    Canvas canvas(40, 20);
    canvas.renderer->beginFrame({100, 100, 100, 255});
    Vertex q[4];
    rectQuad({0, 0, 20, 20}, q);
    canvas.renderer->drawQuad(white.get(), q, {200, 0, 0, 128}, BlendMode::Normal);
    rectQuad({20, 0, 20, 20}, q);
    canvas.renderer->drawQuad(white.get(), q, {200, 0, 0, 128}, BlendMode::Additive);
    canvas.finish();
    EXPECT_TRUE(near(canvas.at(10, 10), {150, 50, 50, 255}));
    EXPECT_TRUE(near(canvas.at(30, 10), {200, 100, 100, 255}));
}

TEST(SdlRenderer, PixelArtSamplesNearestOthersLinearly) {
    // A 2 x 2 checker (red, blue / blue, red) blown up to 100 x 100.
    auto checker = [] {
        return make<Texture>(2, 2, pixelsOf(2, 2, [](int x, int y) { return (x + y) % 2 ? kBlue : kRed; }));
    };
    auto sharp = checker(), smooth = checker();
    sharp->setAliased(true);
    Canvas canvas(200, 100);
    canvas.renderer->beginFrame({0, 0, 0, 255});
    Vertex q[4];
    rectQuad({0, 0, 100, 100}, q);
    canvas.renderer->drawQuad(sharp.get(), q, {255, 255, 255, 255}, BlendMode::Normal);
    rectQuad({100, 0, 100, 100}, q);
    canvas.renderer->drawQuad(smooth.get(), q, {255, 255, 255, 255}, BlendMode::Normal);
    canvas.finish();

    // Top-left texel is red; in design orientation that is the upper-left quarter.
    EXPECT_EQ(canvas.at(5, 95), kRed);
    EXPECT_EQ(canvas.at(48, 95), kRed);
    EXPECT_EQ(canvas.at(52, 95), kBlue);
    EXPECT_EQ(canvas.at(48, 52), kRed);
    EXPECT_EQ(canvas.at(48, 48), kBlue);
    // Linear sampling mixes the two colours across the middle.
    const Rgba mid = canvas.at(150, 75);
    EXPECT_GT(mid.r, 60);
    EXPECT_GT(mid.b, 60);
    EXPECT_EQ(canvas.at(105, 95), kRed);
}

TEST(SdlRenderer, ClipRectsNestAndPop) {
    Canvas canvas(100, 100);
    canvas.renderer->beginFrame({0, 0, 0, 255});
    canvas.renderer->pushClip({10, 10, 50, 50});
    canvas.renderer->pushClip({30, 30, 50, 50});  // intersects to (30, 30)-(60, 60)
    fill(*canvas.renderer, {0, 0, 100, 100}, {255, 0, 0, 255});
    canvas.renderer->popClip();  // back to (10, 10)-(60, 60)
    fill(*canvas.renderer, {0, 0, 100, 20}, {0, 255, 0, 255});
    canvas.renderer->popClip();
    fill(*canvas.renderer, {90, 90, 10, 10}, {0, 0, 255, 255});
    canvas.finish();

    const Rgba black{0, 0, 0, 255};
    EXPECT_EQ(canvas.at(30, 30), kRed);
    EXPECT_EQ(canvas.at(59, 59), kRed);
    EXPECT_EQ(canvas.at(29, 45), black);
    EXPECT_EQ(canvas.at(60, 45), black);
    EXPECT_EQ(canvas.at(10, 10), kGreen);
    EXPECT_EQ(canvas.at(59, 19), kGreen);
    EXPECT_EQ(canvas.at(9, 10), black);
    EXPECT_EQ(canvas.at(5, 5), black);
    EXPECT_EQ(canvas.at(95, 95), kBlue);
}

TEST(SdlRenderer, EmptyClipDrawsNothing) {
    Canvas canvas(50, 50);
    canvas.renderer->beginFrame({0, 0, 0, 255});
    canvas.renderer->pushClip({0, 0, 10, 10});
    canvas.renderer->pushClip({20, 20, 10, 10});  // no overlap
    fill(*canvas.renderer, {0, 0, 50, 50}, {255, 0, 0, 255});
    canvas.renderer->popClip();
    canvas.renderer->popClip();
    canvas.finish();
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 50; x += 7) EXPECT_EQ(canvas.at(x, y), (Rgba{0, 0, 0, 255})) << x << "," << y;
}

TEST(SdlRenderer, DrawingOrderSurvivesBatchingAcrossTexturesAndBlends) {
    auto red = solidTexture(2, 2, kRed), blue = solidTexture(2, 2, kBlue);
    Canvas canvas(90, 30);
    canvas.renderer->beginFrame({0, 0, 0, 255});
    Vertex q[4];
    rectQuad({0, 0, 60, 30}, q);
    canvas.renderer->drawQuad(red.get(), q, {255, 255, 255, 255}, BlendMode::Normal);
    rectQuad({30, 0, 60, 30}, q);
    canvas.renderer->drawQuad(blue.get(), q, {255, 255, 255, 255}, BlendMode::Normal);
    rectQuad({50, 0, 20, 30}, q);
    canvas.renderer->drawQuad(red.get(), q, {255, 255, 255, 255}, BlendMode::Normal);
    rectQuad({80, 0, 10, 30}, q);
    canvas.renderer->drawQuad(red.get(), q, {255, 255, 255, 255}, BlendMode::Additive);  // red + blue
    EXPECT_EQ(canvas.renderer->quadsThisFrame(), 4u);
    canvas.finish();
    EXPECT_EQ(canvas.at(15, 15), kRed);
    EXPECT_EQ(canvas.at(40, 15), kBlue);
    EXPECT_EQ(canvas.at(60, 15), kRed);
    EXPECT_EQ(canvas.at(75, 15), kBlue);
    EXPECT_EQ(canvas.at(85, 15), (Rgba{255, 0, 255, 255}));
}

TEST(SdlRenderer, DeviceCopyFollowsTheTextureNotItsAddress) {
    // Textures dropped mid-frame, each followed by a new one at the very same address: every
    // newcomer must be drawn with its own pixels, not with the old one's device copy.
    Canvas canvas(30, 10);
    canvas.renderer->beginFrame({0, 0, 0, 255});
    alignas(Texture) unsigned char storage[sizeof(Texture)];
    const Rgba colours[] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
        auto* texture = new (storage) Texture(2, 2, pixelsOf(2, 2, [&](int, int) { return colours[i]; }));
        Vertex q[4];
        rectQuad({float(i * 10), 0, 10, 10}, q);
        canvas.renderer->drawQuad(texture, q, {255, 255, 255, 255}, BlendMode::Normal);
        texture->~Texture();
    }
    canvas.finish();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(canvas.at(i * 10 + 5, 5), colours[i]) << i;
}

TEST(SdlRenderer, SavedPngReadsBackTheSamePixels) {
    TempDir dir;
    Canvas canvas(16, 8);
    canvas.renderer->beginFrame({10, 20, 30, 255});
    fill(*canvas.renderer, {0, 0, 8, 8}, {250, 128, 0, 255});
    canvas.finish();
    ASSERT_TRUE(canvas.renderer->savePng(dir / "frame.png"));
    auto loaded = Texture::fromPngFile((dir / "frame.png").string());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 16);
    EXPECT_EQ(loaded->height(), 8);
    EXPECT_EQ(loaded->pixels(), canvas.pixels);
    EXPECT_FALSE(std::filesystem::exists(dir / "frame.png.tmp"));
}

// Positive rotation turns a picture clockwise on screen: its top ends up on the right.
TEST(SdlRenderer, PositiveRotationIsClockwiseOnScreen) {
    auto topRedBottomBlue =
        make<Texture>(20, 20, pixelsOf(20, 20, [](int, int y) { return y < 10 ? kRed : kBlue; }));
    topRedBottomBlue->setAliased(true);
    auto sprite = Sprite::createWithTexture(topRedBottomBlue);
    sprite->setPosition(50, 50);
    sprite->setRotation(90);
    Canvas canvas(100, 100);
    canvas.draw(*sprite);
    EXPECT_EQ(canvas.at(55, 50), kRed);
    EXPECT_EQ(canvas.at(45, 50), kBlue);

    sprite->setRotation(-90);
    canvas.draw(*sprite);
    EXPECT_EQ(canvas.at(45, 50), kRed);
    EXPECT_EQ(canvas.at(55, 50), kBlue);
}

TEST(SdlRenderer, OffscreenWithoutDesignSizeUsesFixedHeight) {
    // 720 x 1280 pixels: scale 1280 / 1136, so design x 320 sits at pixel 360.
    Canvas canvas(720, 1280, Size{});
    canvas.renderer->beginFrame({0, 0, 0, 255});
    fill(*canvas.renderer, {320, 0, 10, 1136}, {255, 0, 0, 255});
    canvas.finish();
    EXPECT_EQ(canvas.at(361, 640), kRed);
    EXPECT_EQ(canvas.at(358, 640), (Rgba{0, 0, 0, 255}));
}

}  // namespace

namespace {

TEST(SdlRenderer, OneTextureTakesEachQuadsOwnTint) {
    auto white = solidTexture(4, 4, kWhite);
    Canvas canvas(30, 10);
    canvas.renderer->beginFrame({0, 0, 0, 255});
    Vertex q[4];
    const Color4B tints[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 128}};
    for (int i = 0; i < 3; ++i) {
        rectQuad({float(i * 10), 0, 10, 10}, q);
        canvas.renderer->drawQuad(white.get(), q, tints[i], BlendMode::Normal);
    }
    canvas.finish();
    EXPECT_EQ(canvas.at(5, 5), kRed);
    EXPECT_EQ(canvas.at(15, 5), kGreen);
    EXPECT_TRUE(near(canvas.at(25, 5), {0, 0, 128, 255}));
}

// Exact texel mapping for pictures turned by a quarter and mirrored: each texel of a
// numbered 4 x 1 strip covers exactly its share of the quad.
TEST(SdlRenderer, TurnedAndMirroredQuadsMapWholeTexels) {
    auto strip = make<Texture>(4, 1, pixelsOf(4, 1, [](int x, int) { return Rgba{x * 60, 0, 0, 255}; }));
    strip->setAliased(true);
    struct Case {
        const char* name;
        Vec2 uvBL, uvBR, uvTL, uvTR;
        bool alongY;   // the strip runs up the screen
        bool reverse;  // texel 0 at the far end
    };
    const Case cases[] = {
        {"plain", {0, 1}, {1, 1}, {0, 0}, {1, 0}, false, false},
        {"mirrored", {1, 1}, {0, 1}, {1, 0}, {0, 0}, false, true},
        {"quarter turn", {0, 0}, {0, 1}, {1, 0}, {1, 1}, true, false},
        {"quarter turn mirrored", {1, 0}, {1, 1}, {0, 0}, {0, 1}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(24, 24);
        canvas.renderer->beginFrame({0, 0, 0, 255});
        const Vertex q[4] = {{{0, 0}, c.uvBL}, {{24, 0}, c.uvBR}, {{0, 24}, c.uvTL}, {{24, 24}, c.uvTR}};
        canvas.renderer->drawQuad(strip.get(), q, {255, 255, 255, 255}, BlendMode::Normal);
        canvas.finish();
        for (int i = 0; i < 24; ++i) {
            const int texel = c.reverse ? 3 - i / 6 : i / 6;
            const Rgba got = c.alongY ? canvas.at(12, i) : canvas.at(i, 12);
            ASSERT_EQ(got.r, texel * 60) << "pixel " << i;
        }
    }
}

}  // namespace

namespace {

// A window on SDL's dummy video driver: the window renderer is then a software one drawing
// into the window's surface, which can be read back.
class WindowRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 400, 400, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Rgba at(int x, int y) {  // y from the top, as the window has it
        SDL_Surface* s = SDL_GetWindowSurface(window);
        Uint32 pixel = 0;
        std::memcpy(&pixel, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return {r, g, b, 255};
    }
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(WindowRenderer, LetterboxesToTheDesignAspect) {
    renderer = SdlRenderer::createForWindow(window, {640, 1136});
    ASSERT_TRUE(renderer);
    const Rgba black{0, 0, 0, 255}, blue{0, 0, 255, 255};
    // 400 high: scale 400 / 1136, the 640-wide design is 225 pixels wide, centred.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "portrait window" : "after a resize to landscape");
        const int left = pass == 0 ? 87 : 287;
        renderer->beginFrame({0, 0, 255, 255});
        fill(*renderer, {0, 0, 320, 1136}, {255, 0, 0, 255});
        fill(*renderer, {-200, 0, 200, 1136}, {0, 255, 0, 255});  // off the design: clipped
        renderer->endFrame();
        EXPECT_EQ(at(left - 3, 200), black);
        EXPECT_EQ(at(left + 3, 200), kRed);
        EXPECT_EQ(at(left + 200, 200), blue);
        EXPECT_EQ(at(left + 228, 200), black);
        EXPECT_EQ(at(2, 200), black);
        SDL_SetWindowSize(window, 800, 400);
    }
}

// A software window is drawn as the offscreen surface is, by the engine's own blending, and
// shown whole: translucent, tinted and additive pictures land on the window as they land
// offscreen.
TEST_F(WindowRenderer, SoftwareWindowShowsWhatTheEngineBlends) {
    renderer = SdlRenderer::createForWindow(window, {400, 400});
    ASSERT_TRUE(renderer);
    auto offscreen = SdlRenderer::createOffscreen(400, 400, {400, 400});
    std::vector<uint8_t> texels;
    for (int i = 0; i < 16; ++i) {
        const uint8_t a = uint8_t(40 + i * 13);
        texels.insert(texels.end(), {uint8_t(250 - i * 9), uint8_t(i * 15), 90, a});
    }
    auto texture = make<Texture>(4, 4, texels, "translucent");
    const auto draw = [&](Renderer& r) {
        r.beginFrame({10, 60, 200, 255});
        Vertex q[4];
        rectQuad({50, 50, 300, 300}, q);
        r.drawQuad(texture.get(), q, {255, 255, 255, 255}, BlendMode::Normal);
        rectQuad({120, 20, 100, 340}, q);
        r.drawQuad(texture.get(), q, {200, 255, 120, 160}, BlendMode::Additive);
        r.endFrame();
    };
    draw(*renderer);
    draw(*offscreen);
    int w = 0, h = 0;
    const std::vector<uint8_t> expected = offscreen->readPixels(w, h);
    ASSERT_EQ(w, 400);
    int differing = 0;
    for (int y = 0; y < 400; y += 7)
        for (int x = 0; x < 400; x += 7) {
            const uint8_t* e = &expected[size_t(y * 400 + x) * 4];
            if (at(x, y) != Rgba{e[0], e[1], e[2], 255}) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

}  // namespace

namespace {

// A rotated picture inside a parent stretched along x is no rectangle any more; it still
// draws, as triangles.
TEST(SdlRenderer, SkewedQuadsStillDraw) {
    auto parent = Node::create();
    parent->setScaleX(2);
    for (int i = 0; i < 2; ++i) {  // two in a row share one batch
        auto diamond = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
        diamond->setRotation(45);
        diamond->setPosition(float(20 + 40 * i), 30);
        parent->addChild(diamond);
    }
    Canvas canvas(160, 60);
    canvas.draw(*parent);
    const Rgba black{0, 0, 0, 255};
    for (int cx : {40, 120}) {
        EXPECT_EQ(canvas.at(cx, 30), kWhite) << cx;
        EXPECT_EQ(canvas.at(cx + 25, 30), kWhite) << cx;  // stretched sideways: reaches 2 x 14
        EXPECT_EQ(canvas.at(cx + 20, 45), black) << cx;   // the corner of its box stays empty
    }
}

}  // namespace

namespace {

// Pictures the software renderer keeps from frame to frame must follow what is drawn: a fade
// changing every frame, and a picture's memory taken over by a smaller one.
TEST(SdlRenderer, KeptPicturesFollowFadesAndMoves) {
    auto red = solidTexture(2, 2, kRed);
    auto green = solidTexture(2, 2, kGreen);
    Canvas canvas(40, 40);
    Vertex q[4];
    const int fades[] = {255, 128, 0, 200};
    for (int fade : fades) {
        canvas.renderer->beginFrame({0, 0, 0, 255});
        rectQuad({0, 0, 40, 40}, q);  // scaled: drawn from a kept picture
        canvas.renderer->drawQuad(red.get(), q, {255, 255, 255, uint8_t(fade)}, BlendMode::Normal);
        canvas.finish();
        EXPECT_TRUE(near(canvas.at(20, 20), {fade, 0, 0, 255})) << "fade " << fade;
    }
    // Next frames: a smaller picture, then the same one moved.
    for (float x : {5.0f, 21.0f}) {
        canvas.renderer->beginFrame({0, 0, 0, 255});
        rectQuad({x, 5, 10, 10}, q);
        canvas.renderer->drawQuad(green.get(), q, {255, 255, 255, 255}, BlendMode::Normal);
        canvas.finish();
        EXPECT_EQ(canvas.at(int(x) + 5, 10), kGreen) << x;
        EXPECT_EQ(canvas.at(int(x) + 12, 10), (Rgba{0, 0, 0, 255})) << x;
        EXPECT_EQ(canvas.at(30, 30), (Rgba{0, 0, 0, 255})) << x;
        EXPECT_EQ(canvas.at(int(x) - 2, 10), (Rgba{0, 0, 0, 255})) << x;
    }
}

// A picture changed in place (a new version) is drawn anew, not from the kept copy.
TEST(SdlRenderer, KeptPictureFollowsTextureChanges) {
    auto texture = make<Texture>(2, 1, pixelsOf(2, 1, [](int x, int) { return x == 0 ? kRed : kBlue; }));
    texture->setAliased(true);
    Canvas canvas(40, 10);
    Vertex q[4];
    rectQuad({0, 0, 40, 10}, q);
    canvas.renderer->beginFrame({0, 0, 0, 255});
    canvas.renderer->drawQuad(texture.get(), q, {255, 255, 255, 255}, BlendMode::Normal);
    canvas.finish();
    EXPECT_EQ(canvas.at(19, 5), kRed);
    texture->setAliased(false);  // smooth now: the middle mixes the two
    canvas.renderer->beginFrame({0, 0, 0, 255});
    canvas.renderer->drawQuad(texture.get(), q, {255, 255, 255, 255}, BlendMode::Normal);
    canvas.finish();
    const Rgba mid = canvas.at(19, 5);
    EXPECT_GT(mid.r, 60);
    EXPECT_GT(mid.b, 60);
}

}  // namespace

namespace {

// A clip reaching past the screen's edge (a scroll view sliding in) cuts what is drawn at
// that edge: nothing may come out at the other side of a row.
TEST(SdlRenderer, ClipsPastTheScreenEdgeCutAtTheEdge) {
    auto red = solidTexture(2, 2, kRed);
    Canvas canvas(40, 20);
    canvas.renderer->beginFrame({0, 0, 0, 255});
    canvas.renderer->pushClip({-20, -5, 40, 30});
    Vertex q[4];
    rectQuad({-20, 0, 40, 20}, q);  // scaled, half off the left edge
    canvas.renderer->drawQuad(red.get(), q, {255, 255, 255, 255}, BlendMode::Normal);
    fill(*canvas.renderer, {-20, 0, 30, 20}, {0, 0, 255, 128});
    canvas.renderer->popClip();
    canvas.finish();
    EXPECT_EQ(canvas.at(15, 10), kRed);
    EXPECT_TRUE(near(canvas.at(5, 10), {127, 0, 128, 255}));
    for (int y = 0; y < 20; y += 3)
        for (int x = 21; x < 40; x += 2) ASSERT_EQ(canvas.at(x, y), (Rgba{0, 0, 0, 255})) << x << "," << y;
}

}  // namespace

namespace {

// The clear may be skipped under an opaque full-screen picture, and only then.
TEST(SdlRenderer, EveryFrameStartsCleared) {
    auto opaque = solidTexture(2, 2, kRed);
    auto translucent = solidTexture(2, 2, {0, 255, 0, 128});
    Canvas canvas(20, 20);
    Vertex full[4], corner[4];
    rectQuad({0, 0, 20, 20}, full);
    rectQuad({0, 0, 5, 5}, corner);
    const Color4B white{255, 255, 255, 255};

    canvas.renderer->beginFrame({0, 0, 255, 255});
    canvas.renderer->drawQuad(opaque.get(), full, white, BlendMode::Normal);
    canvas.finish();
    EXPECT_EQ(canvas.at(10, 10), kRed);

    canvas.renderer->beginFrame({0, 0, 255, 255});
    canvas.renderer->drawQuad(opaque.get(), corner, white, BlendMode::Normal);
    canvas.finish();
    EXPECT_EQ(canvas.at(2, 2), kRed);
    EXPECT_EQ(canvas.at(10, 10), kBlue);

    canvas.renderer->beginFrame({0, 0, 255, 255});
    canvas.renderer->drawQuad(translucent.get(), full, white, BlendMode::Normal);
    canvas.finish();
    EXPECT_TRUE(near(canvas.at(10, 10), {0, 128, 127, 255}));

    canvas.renderer->beginFrame({0, 0, 255, 255});
    canvas.renderer->drawQuad(opaque.get(), full, {255, 255, 255, 100}, BlendMode::Normal);  // faded
    canvas.finish();
    EXPECT_TRUE(near(canvas.at(10, 10), {100, 0, 155, 255}));

    canvas.renderer->beginFrame({0, 0, 255, 255});  // nothing drawn at all
    canvas.finish();
    EXPECT_EQ(canvas.at(10, 10), kBlue);
}

// An opaque layer over the whole screen hides what came before it, whether it is drawn first
// or later in the frame, and only within a clip; a clear layer changes nothing.
TEST(SdlRenderer, FullScreenLayersHideWhatCameBefore) {
    auto opaque = solidTexture(2, 2, kRed);
    auto translucent = solidTexture(2, 2, {0, 255, 0, 128});
    Canvas canvas(20, 20);
    Vertex corner[4], middle[4];
    rectQuad({0, 0, 5, 5}, corner);
    rectQuad({8, 8, 4, 4}, middle);
    const Color4B white{255, 255, 255, 255};
    const Rgba grey{50, 60, 70, 255};

    canvas.renderer->beginFrame({0, 0, 255, 255});
    canvas.renderer->drawQuad(opaque.get(), corner, white, BlendMode::Normal);
    fill(*canvas.renderer, {-2, -2, 24, 24}, {50, 60, 70, 255});
    canvas.renderer->drawQuad(translucent.get(), middle, white, BlendMode::Normal);
    fill(*canvas.renderer, {0, 0, 20, 20}, {255, 255, 255, 0});
    fill(*canvas.renderer, {0, 0, 20, 20}, {255, 255, 255, 0}, BlendMode::Additive);
    canvas.finish();
    EXPECT_EQ(canvas.at(2, 2), grey);
    EXPECT_EQ(canvas.at(18, 18), grey);
    EXPECT_TRUE(near(canvas.at(10, 10), {25, 158, 35, 255}));

    canvas.renderer->beginFrame({0, 0, 255, 255});
    fill(*canvas.renderer, {0, 0, 20, 20}, {50, 60, 70, 255});  // nothing after it
    canvas.finish();
    EXPECT_EQ(canvas.at(10, 10), grey);

    canvas.renderer->beginFrame({0, 0, 255, 255});
    canvas.renderer->drawQuad(opaque.get(), corner, white, BlendMode::Normal);
    canvas.renderer->pushClip({10, 0, 10, 20});
    fill(*canvas.renderer, {0, 0, 20, 20}, {50, 60, 70, 255});
    canvas.renderer->popClip();
    canvas.finish();
    EXPECT_EQ(canvas.at(2, 2), kRed);
    EXPECT_EQ(canvas.at(8, 10), kBlue);
    EXPECT_EQ(canvas.at(12, 10), grey);
}

}  // namespace
