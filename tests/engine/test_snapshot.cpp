#include <gtest/gtest.h>

#include "RenderFixtures.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Snapshot.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Pixel (x, y) of RGBA rows stored top row first, y counted from the bottom.
Rgba pixelAt(const std::vector<uint8_t>& rgba, int w, int h, int x, int y) {
    const uint8_t* p = &rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A 100 x 60 panel at (40, 40) that is never put on screen, as the share picture builds it.
Ref<ColorLayer> panel() {
    auto layer = ColorLayer::create({0, 0, 0, 0}, 100, 60);
    layer->setAnchorPoint({0, 0});
    layer->setPosition(40, 40);
    auto body = ColorLayer::create({200, 30, 30, 255}, 100, 60);
    layer->addChild(body);
    auto half = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
    half->setOpacity(128);
    half->setPosition(50, 30);
    layer->addChild(half);
    return layer;
}

TEST(Snapshot, WritesAPngWithTransparentBorders) {
    TempDir dir;
    auto layer = panel();
    Snapshot shot(180, 140);
    shot.render(*layer);
    bool called = false, reportedOk = false;
    std::filesystem::path reported;
    ASSERT_TRUE(shot.saveToFile(dir / "Share.png", [&](bool ok, const std::filesystem::path& path) {
        called = true;
        reportedOk = ok;
        reported = path;
    }));
    EXPECT_TRUE(called);
    EXPECT_TRUE(reportedOk);
    EXPECT_TRUE(reported.is_absolute());
    EXPECT_EQ(std::filesystem::canonical(reported), std::filesystem::canonical(dir / "Share.png"));

    auto png = Texture::fromPngFile((dir / "Share.png").string());
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width(), 180);
    ASSERT_EQ(png->height(), 140);
    const auto& px = png->pixels();
    // 40 transparent units all round, the panel opaque inside.
    for (auto [x, y] : {std::pair{0, 0}, {39, 70}, {90, 39}, {140, 70}, {90, 100}, {179, 139}})
        EXPECT_EQ(pixelAt(px, 180, 140, x, y).a, 0) << x << "," << y;
    EXPECT_EQ(pixelAt(px, 180, 140, 40, 40), (Rgba{200, 30, 30, 255}));
    EXPECT_EQ(pixelAt(px, 180, 140, 139, 99), (Rgba{200, 30, 30, 255}));
    // Half-transparent white over the opaque panel blends as on screen.
    EXPECT_TRUE(near(pixelAt(px, 180, 140, 90, 70), {228, 143, 143, 255}));
    EXPECT_EQ(shot.pixels(), px);
}

TEST(Snapshot, KeepsTranslucentColourUnpremultiplied) {
    // White at half opacity onto nothing stays white, half transparent (not grey).
    auto sprite = Sprite::createWithTexture(solidTexture(10, 10, kWhite));
    sprite->setAnchorPoint({0, 0});
    sprite->setOpacity(128);
    Snapshot shot(10, 10);
    shot.render(*sprite);
    EXPECT_TRUE(near(pixelAt(shot.pixels(), 10, 10, 5, 5), {255, 255, 255, 128}));
    // A second picture lands over the first.
    auto red = Sprite::createWithTexture(solidTexture(5, 10, kRed));
    red->setAnchorPoint({0, 0});
    shot.render(*red);
    EXPECT_EQ(pixelAt(shot.pixels(), 10, 10, 2, 5), kRed);
    EXPECT_TRUE(near(pixelAt(shot.pixels(), 10, 10, 7, 5), {255, 255, 255, 128}));
}

TEST(Snapshot, FailedWriteReportsFailure) {
    TempDir dir;
    auto layer = panel();
    Snapshot shot(180, 140);
    shot.render(*layer);
    bool called = false, reportedOk = true;
    const auto target = dir / "no such folder" / "Share.png";
    EXPECT_FALSE(shot.saveToFile(target, [&](bool ok, const std::filesystem::path&) {
        called = true;
        reportedOk = ok;
    }));
    EXPECT_TRUE(called);
    EXPECT_FALSE(reportedOk);
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
