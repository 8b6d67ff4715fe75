/*
 * Draws pictures with resample and resampleOnto and checks the bytes against a reference worked
 * out pixel by pixel. A placement is a source rectangle, an origin and two edge vectors; each
 * reference takes a pixel's centre, inverts that mapping to find the texel coordinate, and derives
 * the bytes expected there. Where coveredPixels supplies the window, the origin is shifted by the
 * window's corner before drawing, and the reference adds the corner back. Numbered pictures reveal
 * which texel was read, while random ones reveal errors in the mixing arithmetic.
 */
#include <gtest/gtest.h>

#include "NumberedPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/PixelBlend.h"
#include "engine/render/Resample.h"

// The fast paths of the resampler against slow references: turned nearest sampling (stepped
// in fixed point) against the mapping worked out in doubles, bilinear sampling (mixed with
// vectors where the processor has them) against its integer formula, tints against theirs.

using namespace engine;

namespace {

// As a tint this changes nothing, since (v * 255 + 127) / 255 gives back v for every byte, so
// untinted references can ignore the tint step.
constexpr Color4B kWhite{255, 255, 255, 255};

// Takes the top byte of each generator step, because the low bits of such a generator repeat after
// short cycles. The seed is a by-value parameter advanced in the loop with unsigned wraparound, so
// the same seed and size give the same picture on every run.
std::vector<uint8_t> randomPicture(int w, int h, uint32_t seed) {
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    for (uint8_t& byte : pixels) byte = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
    return pixels;
}

// The two edges are perpendicular: at 90 degrees alongX is about (0, length) and alongY about
// (-height, 0). Their cross product equals length * height, so a negative height yields a mirrored
// placement.
TexelPlacement turned(TexelRect source, Vec2 origin, double degrees, float length, float height) {
    const double a = degrees * 3.14159265358979 / 180;
    const float c = float(std::cos(a)), s = float(std::sin(a));
    return {source, origin, {length * c, length * s}, {-height * s, height * c}};
}

// Long rows, turned and mirrored placements of sub-rectangles: every pixel whose centre is
// clearly inside gets the texel under it, every one clearly outside stays clear, into a
// picture and onto a target alike.
TEST(ResamplePaths, TurnedNearestSamplesTheExactMapping) {
    // The checks read a texel's column from its first byte and its row from the second. A width of
    // 256 is the most that still gives each column a byte value of its own.
    const Numbered picture(256, 100);
    struct Case {
        const char* name;
        TexelPlacement placement;
        bool cut;  // drawn into a window inside the covered pixels
    };
    // Flipping alongY alone makes the determinant negative and lays the picture on the other side
    // of its first edge, which a pure turn can't produce.
    TexelPlacement mirrored = turned({20, 30, 200, 70}, {900, 400}, 17, 700, 160);
    mirrored.alongY = Vec2{0, 0} - mirrored.alongY;
    const Case cases[] = {
        {"a long strip at a slight angle", turned({0, 0, 250, 8}, {10.3f, 3.7f}, 1, 2500, 40), false},
        {"a long strip mirrored", turned({3, 40, 253, 52}, {2600.5f, 90.25f}, 182, 2550, 36), false},
        {"a sub-rectangle shrunk and turned", turned({37, 11, 201, 90}, {60, 20}, 123, 115, 55), false},
        {"magnified and turned", turned({100, 50, 112, 58}, {30, 10}, 33, 400, 260), false},
        {"mirrored across one axis", mirrored, false},
        {"almost a quarter turn", turned({0, 0, 256, 100}, {120, 2}, 89.99, 1200, 100), false},
        {"cut by the window", turned({5, 5, 250, 95}, {40.6f, -20.2f}, 12, 1800, 300), true},
    };
    for (const Case& k : cases)
        for (bool onto : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.name << (onto ? ", onto a target" : ", into a picture"));
            const TexelPlacement& p = k.placement;
            // The bounds run from -10000 to 10000 on both axes, wide enough to hold each of these
            // placements whole, so only the next line cuts.
            PixelRect window = coveredPixels(p, {-10000, -10000, 20000, 20000});
            // Starts a third of the way in and keeps half the width plus one: of 1800 columns, 901
            // starting at 600. Picture is therefore missing on both the left and the right, and
            // rows have to start in mid-texture.
            if (k.cut) window = {window.x + window.w / 3, window.y + 7, window.w / 2 + 1, window.h / 2};
            ASSERT_FALSE(window.empty());
            TexelPlacement local = p;
            // Makes the window's corner pixel (0, 0) of the output. The reference below keeps the
            // unshifted placement and adds window.x and window.y instead.
            local.origin = p.origin - Vec2{float(window.x), float(window.y)};
            // Resample has to write the uncovered pixels too, so it starts on 99 and must leave
            // alpha 0 there. Blending leaves uncovered pixels as they were, so that target starts
            // clear and the same check serves both.
            std::vector<uint8_t> out(size_t(window.w) * size_t(window.h) * 4, onto ? 0 : 99);
            if (onto)
                resampleOnto(picture.pixels.data(), picture.w, picture.h, local, {0, 0, window.w, window.h},
                             kWhite, false, out.data(), window.w * 4, 255, BlendMode::Normal);
            else
                resample(picture.pixels.data(), picture.w, picture.h, local, {0, 0, window.w, window.h},
                         kWhite, false, out.data(), window.w * 4);
            // Determinant of the two edge vectors, the divisor when the placement is inverted. It
            // is negative for mirrored cases, and the signs cancel in the divisions below.
            const double det = double(p.alongX.x) * p.alongY.y - double(p.alongX.y) * p.alongY.x;
            long inside = 0;
            for (int row = 0; row < window.h; ++row)
                for (int col = 0; col < window.w; ++col) {
                    // Pixels are sampled at their centres, hence the half, measured from the
                    // placement's origin.
                    const double dx = window.x + col + 0.5 - p.origin.x,
                                 dy = window.y + row + 0.5 - p.origin.y;
                    // Cramer's rule gives the share of the way along alongX, which is then scaled
                    // to texels. With edges (400, 0) and (0, 260), dx = 100 gives 100 * 260 /
                    // 104000 = 0.25, a quarter of the source width past x0.
                    const double u =
                        p.source.x0 + (dx * p.alongY.y - dy * p.alongY.x) / det * p.source.width();
                    const double v =
                        p.source.y0 + (p.alongX.x * dy - p.alongX.y * dx) / det * p.source.height();
                    // Centres on a texel edge may go either way.
                    const auto onEdge = [](double t) { return std::fabs(t - std::round(t)) < 1e-3; };
                    // The rectangle's borders are whole numbers, so this also drops centres lying
                    // on the outline, and the strict comparisons below can't be decided by
                    // rounding.
                    if (onEdge(u) || onEdge(v)) continue;
                    const uint8_t* got = &out[(size_t(row) * size_t(window.w) + size_t(col)) * 4];
                    const bool in = u > p.source.x0 && u < p.source.x1 && v > p.source.y0 && v < p.source.y1;
                    // Outside the rectangle only alpha is checked: x and y are set to what was
                    // found, so their comparisons hold.
                    const int alpha = in ? 255 : 0, x = in ? int(std::floor(u)) : got[0],
                              y = in ? int(std::floor(v)) : got[1];
                    if (got[3] != alpha || got[0] != x || got[1] != y)
                        FAIL() << "pixel " << col << "," << row << " at texel " << u << "," << v << " has "
                               << int(got[0]) << "," << int(got[1]) << " alpha " << int(got[3]);
                    inside += in;
                }
            // Guards against passing by skipping everything. Even the strip at one degree, 2500 by
            // 40 in a window about 84 high, fills nearly half of it.
            EXPECT_GT(inside, long(window.w) * window.h / 10);
        }
}

// Placements far past anything drawn in play (squeezed almost flat, or whose texel
// coordinates run off to billions) still sample only texels of their rectangle.
TEST(ResamplePaths, ExtremePlacementsSampleOnlyTheirRectangle) {
    // Larger than the rectangle on all sides, so a texel read just past its edge still exists and
    // shows up as a number out of range.
    const Numbered picture(12, 10);
    const TexelRect rect{2, 3, 10, 9};
    const TexelPlacement placements[] = {
        {rect, {0, 0}, {40, 0.001f}, {0.0003f, 0.0001f}},    // almost no area
        {rect, {3, 5}, {1e-4f, 1e-4f}, {-30, 30.0001f}},     // a hair of a line, turned
        {rect, {-5e8f, 0}, {1e9f, 7}, {-3, 20}},             // far off to either side
        {rect, {20, 20}, {3e7f, -2e7f}, {-2.9e7f, 2.1e7f}},  // huge, turned
    };
    for (const TexelPlacement& p : placements)
        for (bool smooth : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "smooth " << smooth << ", along " << p.alongX.x << "," << p.alongY.y);
            const PixelRect window{0, 0, 64, 48};
            std::vector<uint8_t> out(size_t(window.w * window.h) * 4, 0);
            // Both calls write to the same buffer, so the blended draw lands on texels that
            // already came from the rectangle and the one range check covers both.
            resample(picture.pixels.data(), picture.w, picture.h, p, window, kWhite, smooth, out.data(),
                     window.w * 4);
            resampleOnto(picture.pixels.data(), picture.w, picture.h, p, window, kWhite, smooth, out.data(),
                         window.w * 4, 255, BlendMode::Normal);
            for (size_t i = 0; i < out.size(); i += 4) {
                // Alpha 0 means the placement didn't cover this pixel, so there is no texel number
                // to judge.
                if (out[i + 3] == 0) continue;
                // Columns 2 to 9 and rows 3 to 8 are allowed. The bounds hold for smooth draws as
                // well, since a mix of numbers within a range stays within it.
                ASSERT_GE(out[i], rect.x0) << i / 4;
                ASSERT_LT(out[i], rect.x1) << i / 4;
                ASSERT_GE(out[i + 1], rect.y0) << i / 4;
                ASSERT_LT(out[i + 1], rect.y1) << i / 4;
            }
        }
}

// One channel of a + (b - a) * w / 256, rounded.
int lerp(int a, int b, int w) {
    // The 128 is half of 256 and makes the shift round to nearest: a = 10, b = 20, w = 64 gives
    // 3328 >> 8 = 13 for an exact 12.5. A weight of 0 returns a and 256 returns b.
    return (a * (256 - w) + b * w + 128) >> 8;
}

// One axis of a bilinear sample: the texels either side (clamped to [lo, hi)) and the
// weight of the second, out of 256.
struct Taps {
    int first, second, weight;
};
// With lo = 5 and hi = 42, t = 7.25 lies between the centres of texels 6 and 7 and weighs the
// second 192. At t = 5.25 both taps clamp to texel 5, so the weight no longer matters.
Taps taps(double t, int lo, int hi) {
    // Texel centres sit at halves, so half a texel comes off first. Floor, unlike a cast, also
    // goes down below zero: t = 0.25 gives base -1 and a fraction of 0.75.
    const double centred = t - 0.5, base = std::floor(centred);
    return {std::clamp(int(base), lo, hi - 1), std::clamp(int(base) + 1, lo, hi - 1),
            int(std::floor((centred - base) * 256 + 0.5))};
}

// Upright bilinear sampling against its formula, on random texels: the two texel rows mixed
// first, then the two columns. The scales are chosen so that every coordinate is exact in
// floats, so the weights are known; the widths leave rows that are no multiple of four.
TEST(ResamplePaths, SmoothUprightMatchesItsFormula) {
    const int pw = 320, ph = 40;
    const std::vector<uint8_t> picture = randomPicture(pw, ph, 777);
    struct Case {
        const char* name;
        TexelRect source;
        // Ties do occur and must round up. With 37 texels over 256 pixels, pixel 6 falls at 5.939,
        // whose weight is exactly 112.5 and becomes 113.
        int w, h;  // pixels, powers of two
        bool mirrored;
        PixelRect window;
    };
    // The window widths leave every remainder from 0 to 3 when divided by four. In the single-row
    // case both vertical taps clamp to row 20, so no neighbouring row may leak in.
    const Case cases[] = {
        {"magnified", {5, 3, 42, 16}, 256, 128, false, {0, 0, 256, 128}},
        {"magnified, cut to odd widths", {5, 3, 42, 16}, 256, 128, false, {3, 5, 250, 117}},
        {"mirrored", {60, 7, 73, 30}, 128, 64, true, {1, 0, 126, 64}},
        {"shrunk", {0, 0, 301, 37}, 128, 32, false, {0, 1, 125, 31}},
        {"one texel row stretched", {100, 20, 132, 21}, 256, 512, false, {2, 0, 251, 512}},
        {"whole picture", {0, 0, pw, ph}, 512, 64, false, {0, 0, 509, 64}},
    };
    for (const Case& k : cases)
        for (const Color4B tint : {kWhite, Color4B{250, 128, 3, 200}}) {
            SCOPED_TRACE(testing::Message() << k.name << (tint == kWhite ? "" : ", tinted"));
            const TexelRect& r = k.source;
            // A mirrored placement starts at the right edge and runs left, so the reference uses 1
            // - s in place of s.
            const TexelPlacement p =
                k.mirrored ? TexelPlacement{r, {float(k.w), 0}, {-float(k.w), 0}, {0, float(k.h)}}
                           : TexelPlacement{r, {0, 0}, {float(k.w), 0}, {0, float(k.h)}};
            const PixelRect& window = k.window;
            std::vector<uint8_t> out(size_t(window.w) * size_t(window.h) * 4);
            // The placement is not shifted here: the window itself carries the offset, and its
            // corner pixel is the first one in the output.
            resample(picture.data(), pw, ph, p, window, tint, true, out.data(), window.w * 4);
            // Onto a random target, which must get the same pixels blended.
            const std::vector<uint8_t> background = randomPicture(window.w, window.h, 31);
            std::vector<uint8_t> onto = background;
            resampleOnto(picture.data(), pw, ph, p, window, tint, true, onto.data(), window.w * 4, 255,
                         BlendMode::Normal);
            const uint8_t by[4] = {tint.r, tint.g, tint.b, tint.a};
            for (int row = 0; row < window.h; ++row)
                for (int col = 0; col < window.w; ++col) {
                    const double s = (window.x + col + 0.5) / k.w;
                    const double u = r.x0 + (k.mirrored ? 1 - s : s) * r.width();
                    const double v = r.y0 + (window.y + row + 0.5) / k.h * r.height();
                    const Taps x = taps(u, r.x0, r.x1), y = taps(v, r.y0, r.y1);
                    const auto texel = [&](int tx, int ty, int channel) {
                        return int(picture[(size_t(ty) * pw + size_t(tx)) * 4 + size_t(channel)]);
                    };
                    const size_t at = (size_t(row) * size_t(window.w) + size_t(col)) * 4;
                    uint8_t want[4];
                    for (int ch = 0; ch < 4; ++ch) {
                        // Each mix rounds to a whole number, so mixing columns before rows could
                        // differ by one. The order has to match the resampler's for an exact
                        // comparison.
                        const int mixed =
                            lerp(lerp(texel(x.first, y.first, ch), texel(x.first, y.second, ch), y.weight),
                                 lerp(texel(x.second, y.first, ch), texel(x.second, y.second, ch), y.weight),
                                 x.weight);
                        // Adding 127 rounds to nearest, and no ties arise because 255 is odd: 200
                        // * 128 gives 25727 / 255 = 100, for an exact 100.39.
                        want[ch] = uint8_t((mixed * by[ch] + 127) / 255);
                    }
                    for (int ch = 0; ch < 4; ++ch)
                        ASSERT_EQ(int(out[at + size_t(ch)]), int(want[ch]))
                            << "pixel " << col << "," << row << " channel " << ch;
                    uint8_t blended[4];
                    std::copy_n(&background[at], 4, blended);
                    // Blends the expected pixel rather than the drawn one, through the
                    // single-pixel function, so resampleOnto must equal sampling, tinting and then
                    // blending, to the bit.
                    pixel::blend(blended, pixel::load(want), 255, BlendMode::Normal);
                    for (int ch = 0; ch < 4; ++ch)
                        ASSERT_EQ(int(onto[at + size_t(ch)]), int(blended[ch]))
                            << "pixel " << col << "," << row << " channel " << ch << " onto the target";
                }
        }
}

// Turned bilinear sampling against bilinear interpolation in doubles between the texel
// centres around each pixel's centre (clamped to the rectangle): within the rounding of
// weights to 1/256 and of the two mixes.
TEST(ResamplePaths, SmoothTurnedMixesTheTexelsAroundEachCentre) {
    const int pw = 90, ph = 70;
    const std::vector<uint8_t> picture = randomPicture(pw, ph, 4242);
    // The negative height in the last one reverses alongY and so the sign of the determinant.
    const TexelPlacement placements[] = {
        turned({10, 5, 80, 60}, {80, 3}, 25, 300, 240),    // magnified
        turned({0, 0, pw, ph}, {40, 10}, 200, 60, 45),     // shrunk
        turned({31, 17, 40, 29}, {35, 2}, 71, 120, -100),  // a small sub-rectangle, mirrored
    };
    for (const TexelPlacement& p : placements) {
        SCOPED_TRACE(testing::Message() << "along " << p.alongX.x << "," << p.alongX.y);
        const PixelRect window = coveredPixels(p, {-1000, -1000, 2000, 2000});
        TexelPlacement local = p;
        local.origin = p.origin - Vec2{float(window.x), float(window.y)};
        std::vector<uint8_t> out(size_t(window.w * window.h) * 4);
        resample(picture.data(), pw, ph, local, {0, 0, window.w, window.h}, kWhite, true, out.data(),
                 window.w * 4);
        const TexelRect& r = p.source;
        const double det = double(p.alongX.x) * p.alongY.y - double(p.alongX.y) * p.alongY.x;
        long checked = 0;
        for (int row = 0; row < window.h; ++row)
            for (int col = 0; col < window.w; ++col) {
                const double dx = window.x + col + 0.5 - p.origin.x, dy = window.y + row + 0.5 - p.origin.y;
                const double u = r.x0 + (dx * p.alongY.y - dy * p.alongY.x) / det * r.width();
                const double v = r.y0 + (p.alongX.x * dy - p.alongX.y * dx) / det * r.height();
                const double margin = 1e-3;
                // Only the outline is left out, where covered or not is a matter of rounding.
                // Texel edges inside can stay: crossing one swaps a weight near 1 for one near 0
                // on the next pair, and the mix barely moves.
                if (!(u > r.x0 + margin && u < r.x1 - margin && v > r.y0 + margin && v < r.y1 - margin))
                    continue;
                const double su = u - 0.5, sv = v - 0.5, bx = std::floor(su), by = std::floor(sv);
                // Within half a texel of the border both taps land on the border texel. For a
                // source starting at 10, u = 10.2 gives bx = 9, and x0 and x1 are both 10.
                const int x0 = std::max(int(bx), r.x0), x1 = std::min(int(bx) + 1, r.x1 - 1);
                const int y0 = std::max(int(by), r.y0), y1 = std::min(int(by) + 1, r.y1 - 1);
                const double wx = su - bx, wy = sv - by;
                const uint8_t* got = &out[(size_t(row) * size_t(window.w) + size_t(col)) * 4];
                for (int ch = 0; ch < 4; ++ch) {
                    const auto t = [&](int x, int y) {
                        return double(picture[(size_t(y) * pw + size_t(x)) * 4 + size_t(ch)]);
                    };
                    const double want = (t(x0, y0) * (1 - wx) + t(x1, y0) * wx) * (1 - wy) +
                                        (t(x0, y1) * (1 - wx) + t(x1, y1) * wx) * wy;
                    // A weight rounded to 1/256 is off by at most 1/512, which is under half a
                    // level per axis, and each of the two mixes rounds by up to half a level more.
                    // Together that stays just below 2.
                    if (std::fabs(got[ch] - want) > 2)
                        FAIL() << "pixel " << col << "," << row << " channel " << ch << ": " << int(got[ch])
                               << " against " << want;
                }
                ++checked;
            }
        // Makes sure that enough pixels passed the margin test for the comparison to mean
        // something.
        EXPECT_GT(checked, long(window.w) * window.h / 10);
    }
}

// A tinted draw is the white one with each channel multiplied, v * t / 255 rounded, in
// small draws and large ones, upright or turned, nearest or smooth.
TEST(ResamplePaths, TintMultipliesEachChannel) {
    const std::vector<uint8_t> picture = randomPicture(50, 40, 99);
    struct Case {
        const char* name;
        TexelPlacement placement;
        bool smooth;
    };
    const Case cases[] = {
        {"small, upright", {{3, 4, 13, 12}, {0, 0}, {21, 0}, {0, 17}}, false},
        {"small, turned", turned({0, 0, 9, 9}, {10, 0}, 40, 14, 14), false},
        {"small, smooth", {{3, 4, 13, 12}, {0, 0}, {23, 0}, {0, 19}}, true},
        {"large, upright", {{0, 0, 50, 40}, {0, 0}, {203, 0}, {0, 121}}, false},
        {"large, turned", turned({0, 0, 50, 40}, {90, 0}, 30, 150, 120), false},
        {"large, turned and smooth", turned({0, 0, 50, 40}, {90, 0}, 30, 150, 120), true},
    };
    // Includes the extremes: 255 keeps a channel, 0 clears it, and 1 leaves 0 for values below 128
    // and 1 from there up.
    const Color4B tints[] = {{255, 0, 128, 255}, {1, 254, 77, 128}, {200, 200, 200, 10}};
    for (const Case& k : cases)
        for (const Color4B& tint : tints) {
            SCOPED_TRACE(k.name);
            const PixelRect window = coveredPixels(k.placement, {0, 0, 1000, 1000});
            TexelPlacement local = k.placement;
            local.origin = local.origin - Vec2{float(window.x), float(window.y)};
            const PixelRect at{0, 0, window.w, window.h};
            std::vector<uint8_t> white(size_t(window.w * window.h) * 4), tinted(white.size());
            // The white draw serves as the reference, so this test judges only the tint step and
            // needs no formula for the sampling itself.
            resample(picture.data(), 50, 40, local, at, kWhite, k.smooth, white.data(), window.w * 4);
            resample(picture.data(), 50, 40, local, at, tint, k.smooth, tinted.data(), window.w * 4);
            const uint8_t by[4] = {tint.r, tint.g, tint.b, tint.a};
            // Runs over bytes, with i % 4 picking the tint channel. Uncovered pixels are compared
            // too: 0 gives 127 / 255 = 0, so a tint must not colour them.
            for (size_t i = 0; i < white.size(); ++i)
                ASSERT_EQ(int(tinted[i]), (white[i] * by[i % 4] + 127) / 255) << "pixel " << i / 4;
        }
}

}  // namespace
