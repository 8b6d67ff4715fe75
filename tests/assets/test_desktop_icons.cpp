// The desktop's icons (window and hicolor theme), and the generator's own usage text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "AssetFiles.h"

namespace assettest {
namespace {

TEST(DesktopIcons, EverySizeIsDrawnCentredOnClearCorners) {
    for (const int size : {32, 48, 64, 128, 256, 512}) {
        const std::string name = "icons/valcrest-" + std::to_string(size) + ".png";
        const Image img = loadImage(assetDir() / name);
        ASSERT_TRUE(img.ok()) << name;
        EXPECT_EQ(img.w, size) << name;
        EXPECT_EQ(img.h, size) << name;
        const auto at = [&](int x, int y) { return img.px[static_cast<size_t>(y) * img.w + x]; };
        for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(at(x, y) >> 24, 0u) << name << " corner " << x << "," << y << " is not clear";
        EXPECT_EQ(at(size / 2, size / 2) >> 24, 255u) << name << " is empty in the middle";
        // The set compares whole pixels, alpha included, so half-clear edge pixels count as
        // colours of their own.
        std::set<std::uint32_t> colours(img.px.begin(), img.px.end());
        EXPECT_GT(colours.size(), 8u) << name << " is barely drawn";
        // The art fills most of the square at every size but the smallest steps.
        int opaque = 0;
        // Only fully opaque pixels count. More than half the square must be covered, or more than
        // a quarter at 48: over 512 of 1024 pixels at 32, over 576 of 2304 at 48.
        for (const std::uint32_t p : img.px) opaque += (p >> 24) == 255;
        EXPECT_GT(opaque, size * size / (size == 48 ? 4 : 2)) << name;
    }
}

TEST(Generator, HelpPrintsTheUsageAndSucceeds) {
    // popen hands the command to a shell, so the quotes keep a path with spaces in one piece.
    const std::string cmd = std::string("\"") + VALCREST_ASSETGEN_EXE + "\" --help";
    FILE* out = popen(cmd.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
    // pclose returns the wait status, which is 0 only if the command exited normally with code 0.
    // The output is read to its end first, so the program is not cut off while writing.
    EXPECT_EQ(pclose(out), 0);
    EXPECT_EQ(text.rfind("usage: valcrest-assetgen OUT_DIR", 0), 0u) << text;
}

}  // namespace
}  // namespace assettest
