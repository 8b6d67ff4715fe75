// The browser build's home-screen icons: exact sizes, no transparency, real pictures on a background
// that survives the launcher's rounding and masking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "AssetFiles.h"

namespace assettest {
namespace {

struct IconFile {
    const char* name;
    int size;
};

const IconFile kPlain[] = {{"web/icon-192.png", 192}, {"web/icon-512.png", 512}};
const IconFile kMaskable = {"web/icon-maskable-512.png", 512};

std::uint32_t pixel(const Image& img, int x, int y) {
    return img.px[static_cast<size_t>(y) * img.w + x];
}

std::set<std::uint32_t> coloursIn(const Image& img, int x0, int y0, int x1, int y1) {
    std::set<std::uint32_t> colours;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) colours.insert(pixel(img, x, y));
    return colours;
}

// The colours of the pixels within `band` pixels of the picture's edge.
std::set<std::uint32_t> ringColours(const Image& img, int band) {
    std::set<std::uint32_t> colours;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (x < band || y < band || x >= img.w - band || y >= img.h - band)
                colours.insert(pixel(img, x, y));
    return colours;
}

Image icon(const IconFile& file) {
    Image img = loadImage(assetDir() / file.name);
    EXPECT_TRUE(img.ok()) << "cannot load " << file.name;
    return img;
}

TEST(WebIcons, ExactSizesFullyOpaqueAndDrawn) {
    for (const IconFile& file : {kPlain[0], kPlain[1], kMaskable}) {
        const Image img = icon(file);
        ASSERT_TRUE(img.ok());
        EXPECT_EQ(img.w, file.size) << file.name;
        EXPECT_EQ(img.h, file.size) << file.name;
        const auto seeThrough =
            std::count_if(img.px.begin(), img.px.end(), [](std::uint32_t p) { return (p >> 24) != 255; });
        EXPECT_EQ(seeThrough, 0) << file.name << " has pixels that are not fully opaque";
        EXPECT_GT(coloursIn(img, 0, 0, img.w, img.h).size(), 8u) << file.name << " is barely drawn";
    }
}

// Browsers may round the corners: they hold only background, and the emblem still spans most of
// the square.
TEST(WebIcons, PlainIconsFillTheSquareAndKeepTheirCornersClear) {
    for (const IconFile& file : kPlain) {
        const Image img = icon(file);
        ASSERT_TRUE(img.ok());
        const std::uint32_t background = pixel(img, 0, 0);
        const int corner = img.w / 10;
        for (int cy : {0, img.h - corner})
            for (int cx : {0, img.w - corner}) {
                const auto colours = coloursIn(img, cx, cy, cx + corner, cy + corner);
                EXPECT_EQ(colours, std::set<std::uint32_t>{background})
                    << file.name << ": the corner at " << cx << ", " << cy << " is not plain background";
            }
        int minX = img.w, minY = img.h, maxX = -1, maxY = -1;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x)
                if (pixel(img, x, y) != background) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        EXPECT_GE(maxX - minX + 1, img.w * 8 / 10) << file.name << ": the emblem is too narrow";
        EXPECT_GE(maxY - minY + 1, img.h * 8 / 10) << file.name << ": the emblem is too short";
    }
}

// Both sizes enlarge the same art with hard edges, so neither has a colour the other lacks.
TEST(WebIcons, PlainIconsShareTheirColours) {
    const Image small = icon(kPlain[0]), large = icon(kPlain[1]);
    ASSERT_TRUE(small.ok() && large.ok());
    EXPECT_EQ(coloursIn(small, 0, 0, small.w, small.h), coloursIn(large, 0, 0, large.w, large.h));
}

// A maskable icon may be cut to any shape that keeps the central circle of radius 40%: outside it
// there is only the background, flat to the edges; inside it, the emblem.
TEST(WebIcons, MaskableIconKeepsItsEmblemInTheSafeCircle) {
    const Image img = icon(kMaskable);
    ASSERT_TRUE(img.ok());
    const auto ring = ringColours(img, img.w / 10);
    ASSERT_EQ(ring.size(), 1u) << "the outer tenth is not one flat colour";
    const std::uint32_t background = *ring.begin();
    const Image plain = icon(kPlain[1]);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(background, pixel(plain, 0, 0)) << "the maskable icon has another background";
    const double centre = img.w / 2.0, safe = 0.4 * img.w;
    int outside = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
            if (dx * dx + dy * dy > safe * safe && pixel(img, x, y) != background) ++outside;
        }
    EXPECT_EQ(outside, 0) << "pixels of the emblem lie outside the safe circle";
    const int q = img.w / 4;
    const auto middle = coloursIn(img, q, q, img.w - q, img.h - q);
    EXPECT_GT(middle.size(), 8u) << "the centre of the maskable icon is not drawn";
    EXPECT_GT(std::count_if(img.px.begin(), img.px.end(), [&](std::uint32_t p) { return p != background; }),
              img.w * img.h / 5)
        << "the emblem is too small";
}

}  // namespace
}  // namespace assettest
