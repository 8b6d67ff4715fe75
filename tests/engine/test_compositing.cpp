/*
 * Checks software blending and resampling against slower, simpler calculations of the same pixels.
 * Single pixels are compared with floating-point formulas, whole rows with the one-pixel blend,
 * and nearest resampling with a placement inverted in doubles. The last test joins the two halves:
 * drawing a placed picture straight onto a target must equal resampling it into a buffer and
 * compositing that. Pixels are four RGBA bytes and row pitches count bytes. Inputs come from fixed
 * numbers and formulas, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include "NumberedPicture.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/BlendRow.h"
#include "engine/render/Composite.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/Resample.h"

using namespace engine;

namespace {

struct Px {
    int r, g, b, a;
};

// The blend modes in real numbers.
Px reference(Px s, Px d, int fade, BlendMode blend) {
    // Alpha and fade multiply into one weight: alpha 128 at fade 255 gives 0.502, so red 10 over
    // 250 becomes 10 * 0.502 + 250 * 0.498 = 129.5, rounded to 130.
    const double a = s.a / 255.0 * fade / 255.0;
    const auto channel = [&](int sc, int dc) {
        // Additive keeps all of the target, so it needs the cap: 250 + 200 at full weight would be
        // 450 and stops at 255. Normal mixes two values and can't leave their range.
        return blend == BlendMode::Additive ? std::min(255.0, dc + sc * a) : sc * a + dc * (1 - a);
    };
    const double alpha = blend == BlendMode::Additive ? d.a : 255 * a + d.a * (1 - a);
    return {int(std::lround(channel(s.r, d.r))), int(std::lround(channel(s.g, d.g))),
            int(std::lround(channel(s.b, d.b))), int(std::lround(alpha))};
}

std::vector<uint8_t> bytes(Px p) {
    return {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b), uint8_t(p.a)};
}

TEST(Composite, BlendsMatchTheirFormulas) {
    const Px sources[] = {
        {200, 100, 50, 255}, {255, 255, 255, 1}, {10, 220, 130, 128}, {255, 0, 255, 254}, {90, 90, 90, 0}};
    const Px targets[] = {{0, 0, 0, 255}, {250, 250, 250, 255}, {40, 80, 120, 0}, {128, 64, 32, 100}};
    for (BlendMode blend : {BlendMode::Normal, BlendMode::Additive})
        for (int fade : {255, 200, 1})
            for (const Px& s : sources)
                for (const Px& d : targets) {
                    const Px want = reference(s, d, fade, blend);
                    const std::vector<uint8_t> src = bytes(s);
                    std::vector<uint8_t> dst = bytes(d);
                    // A view is a pointer and a pitch in bytes, 4 for one pixel. The last argument
                    // describes the source before the fade: alpha 255 at fade 200 still passes
                    // true.
                    composite({src.data(), 4}, {dst.data(), 4}, 1, 1, uint8_t(fade), blend, s.a == 255);
                    const Px got{dst[0], dst[1], dst[2], dst[3]};
                    // Alpha 1 at fade 1 rounds to 0, and then the target must stay exactly as it
                    // was. Alpha 128 at fade 1 gives 0.502 and rounds up to 1, about half a step
                    // from the formula, hence the slack.
                    const int fadedAlpha = int(std::lround(s.a * fade / 255.0));
                    SCOPED_TRACE(testing::Message()
                                 << "blend " << int(blend) << " fade " << fade << " source alpha " << s.a
                                 << " target " << d.r << "," << d.a);
                    // The faded alpha is rounded to a whole step before blending.
                    const int tolerance = fadedAlpha == 0 ? 0 : 2;
                    EXPECT_NEAR(got.r, want.r, tolerance);
                    EXPECT_NEAR(got.g, want.g, tolerance);
                    EXPECT_NEAR(got.b, want.b, tolerance);
                    EXPECT_NEAR(got.a, want.a, tolerance);

                    std::vector<uint8_t> filled = bytes(d);
                    // A fill takes no separate fade, so it is comparable only at fade 255. There
                    // it must match the composited pixel byte for byte.
                    if (fade == 255) {
                        fillComposite({filled.data(), 4}, 1, 1,
                                      Color4B(uint8_t(s.r), uint8_t(s.g), uint8_t(s.b), uint8_t(s.a)), blend);
                        EXPECT_EQ(filled, dst);
                    }
                }
}

// Rows go four pixels at a time where the processor allows: every pixel must come out as
// the one-pixel blend gives it, whatever its neighbours (clear, opaque or mixed groups).
TEST(Composite, RowsBlendEachPixelAsAlone) {
    // The arithmetic wraps at 32 bits. Callers take the top byte, because the low bits of such a
    // generator repeat after short cycles.
    uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const int count = 203;  // groups of four and a tail
    std::vector<uint8_t> source(size_t(count) * 4), target(size_t(count) * 4);
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 4; ++k) source[size_t(i) * 4 + size_t(k)] = uint8_t(next() >> 24);
        for (int k = 0; k < 4; ++k) target[size_t(i) * 4 + size_t(k)] = uint8_t(next() >> 24);
        // Whole groups of clear and of opaque pixels, and extreme alphas inside mixed groups.
        const int group = i / 4;
        // Remainders 0 and 4 keep their random alphas, as does the tail, group 50. Remainder 3
        // alternates: pixels 12 to 15 get 1, 255, 1, 255, so a shortcut meant for a whole opaque
        // group would show.
        if (group % 5 == 1) source[size_t(i) * 4 + 3] = 0;
        if (group % 5 == 2) source[size_t(i) * 4 + 3] = 255;
        if (group % 5 == 3) source[size_t(i) * 4 + 3] = uint8_t(i % 2 ? 255 : 1);
    }
    for (BlendMode blend : {BlendMode::Normal, BlendMode::Additive})
        for (int fade : {255, 254, 128, 1}) {
            std::vector<uint8_t> want = target, got = target;
            for (int i = 0; i < count; ++i)
                pixel::blend(&want[size_t(i) * 4], pixel::load(&source[size_t(i) * 4]), uint8_t(fade), blend);
            blendRow(got.data(), source.data(), count, uint8_t(fade), blend);
            SCOPED_TRACE(testing::Message() << "blend " << int(blend) << " fade " << fade);
            for (int i = 0; i < count; ++i)
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(int(got[size_t(i) * 4 + size_t(k)]), int(want[size_t(i) * 4 + size_t(k)]))
                        << "pixel " << i << " channel " << k;

            // The colour's alpha stands in for the fade, so fills run at the same four strengths.
            // Braced values are evaluated left to right, which fixes the order of the three calls.
            const Color4B colour{uint8_t(next() >> 24), uint8_t(next() >> 24), uint8_t(next() >> 24),
                                 uint8_t(fade)};
            std::vector<uint8_t> wantFill = target, gotFill = target;
            const uint8_t colourBytes[4] = {colour.r, colour.g, colour.b, colour.a};
            const uint32_t word = pixel::load(colourBytes);
            // The fade is 255 here because the strength is already in the colour's alpha; passing
            // it again would apply it twice.
            for (int i = 0; i < count; ++i) pixel::blend(&wantFill[size_t(i) * 4], word, 255, blend);
            blendColourRow(gotFill.data(), colour, count, blend);
            EXPECT_EQ(gotFill, wantFill);
        }
}

TEST(Composite, TouchesOnlyItsRectangle) {
    // A 2 x 2 source onto the middle of a 4 x 4 target whose rows are wider than the copy.
    std::vector<uint8_t> target(4 * 4 * 4, 7);
    const std::vector<uint8_t> source(2 * 2 * 4, 255);
    // The copy starts at byte (1 * 4 + 1) * 4 = 20, pixel (1, 1). Source rows are 8 bytes apart
    // and target rows 16, so mixing up the pitches would misplace the second row.
    composite({source.data(), 8}, {target.data() + (1 * 4 + 1) * 4, 16}, 2, 2, 255, BlendMode::Normal, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            EXPECT_EQ(target[size_t(y * 4 + x) * 4], inside ? 255 : 7) << x << "," << y;
        }
}

// For every output pixel the nearest texel under its centre, or nothing outside the
// placement: the mapping worked out in doubles, pixel by pixel.
TEST(Resample, NearestTexelUnderEachPixelCentre) {
    // The checks below rely on each texel holding its column in red, its row in green and alpha
    // 255, so an output pixel tells where it came from.
    const Numbered picture(12, 10);
    struct Case {
        const char* name;
        TexelPlacement placement;
        PixelRect window;
    };
    const double turn = 30 * 3.14159265358979 / 180;
    const float c = float(std::cos(turn)), s = float(std::sin(turn));
    const Case cases[] = {
        {"scaled by 3 at a fractional place",
         {{0, 0, 12, 10}, {2.3f, 1.6f}, {36, 0}, {0, 30}},
         {0, 0, 40, 34}},
        {"a sub-rectangle shrunk", {{2, 3, 10, 9}, {0, 0}, {5, 0}, {0, 4}}, {0, 0, 6, 5}},
        {"mirrored", {{0, 0, 12, 10}, {24, 0}, {-24, 0}, {0, 20}}, {0, 0, 24, 20}},
        {"a quarter turn", {{0, 0, 12, 10}, {20, 0}, {0, 24}, {-20, 0}}, {0, 0, 20, 24}},
        {"turned 30 degrees", {{0, 0, 12, 10}, {10, 2}, {24 * c, 24 * s}, {-20 * s, 20 * c}}, {0, 0, 34, 34}},
        {"cut by the window", {{0, 0, 12, 10}, {-5, -3}, {36, 0}, {0, 30}}, {4, 2, 10, 9}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const TexelPlacement& p = k.placement;
        // Filled with 99 so that a pixel left unwritten is caught: neither alpha check below
        // accepts that value.
        std::vector<uint8_t> out(size_t(k.window.w) * size_t(k.window.h) * 4, 99);
        resample(picture.pixels.data(), picture.w, picture.h, p, k.window, {255, 255, 255, 255}, false,
                 out.data(), k.window.w * 4);
        // A pixel's offset from the origin is fs * alongX + ft * alongY, and Cramer's rule solves
        // this for fs and ft, the fractions across the source. The determinant must not be zero.
        // For the mirrored case it is -24 * 20 = -480, and the sign cancels in the divisions.
        const double det = double(p.alongX.x) * p.alongY.y - double(p.alongX.y) * p.alongY.x;
        for (int row = 0; row < k.window.h; ++row)
            for (int col = 0; col < k.window.w; ++col) {
                // Half a pixel is added to reach the centre. In the first case column 3 has dx =
                // 3.5 - 2.3 = 1.2, so fs = 1.2 / 36 and u = 0.4, texel column 0.
                const double dx = k.window.x + col + 0.5 - p.origin.x,
                             dy = k.window.y + row + 0.5 - p.origin.y;
                const double fs = (dx * p.alongY.y - dy * p.alongY.x) / det;
                const double ft = (p.alongX.x * dy - p.alongX.y * dx) / det;
                const double u = p.source.x0 + fs * p.source.width(),
                             v = p.source.y0 + ft * p.source.height();
                // Centres on a texel edge may go either way.
                const auto onEdge = [](double t) { return std::fabs(t - std::round(t)) < 1e-3; };
                // In the shrunk case column 2 gives u = 2 + 2.5 / 5 * 8 = 6, right between texels
                // 5 and 6, where float and double rounding may disagree.
                if (onEdge(u) || onEdge(v)) continue;
                const uint8_t* got = &out[size_t(row * k.window.w + col) * 4];
                const bool inside = u > p.source.x0 && u < p.source.x1 && v > p.source.y0 && v < p.source.y1;
                SCOPED_TRACE(testing::Message() << "pixel " << col << "," << row);
                if (!inside) {
                    ASSERT_EQ(got[3], 0);
                    continue;
                }
                ASSERT_EQ(got[3], 255);
                ASSERT_EQ(got[0], int(std::floor(u)));
                ASSERT_EQ(got[1], int(std::floor(v)));
            }
    }
}

TEST(Resample, SmoothSamplesMixNeighboursAndStayInsideTheSource) {
    // Two texels, black and white, stretched over 8 pixels: a ramp that starts and ends at
    // the texels' own colours (clamped at the edges, no bleed from outside the sub-rectangle).
    std::vector<uint8_t> picture = {255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 255, 0, 255};
    std::vector<uint8_t> out(8 * 4);
    resample(picture.data(), 4, 1, {{1, 0, 3, 1}, {0, 0}, {8, 0}, {0, 1}}, {0, 0, 8, 1}, {255, 255, 255, 255},
             true, out.data(), 32);
    // Pixel 0 lies left of the black texel's centre and pixel 7 right of the white one's. Mixing
    // past the sub-rectangle would bring red into the first and, with the green texel's red of 0,
    // darken the last.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[4 * 7], 255);
    for (int i = 1; i < 8; ++i) EXPECT_GE(out[size_t(i) * 4], out[size_t(i - 1) * 4]) << i;
    // Each texel covers 4 pixels, so this centre is at 3.5 / 4 = 0.875 texels, 0.375 past the
    // black centre at 0.5, and 0.375 * 255 = 95.6.
    EXPECT_NEAR(out[4 * 3], 96, 2);         // a quarter past the first centre
    EXPECT_EQ(out[4 * 3 + 1], out[4 * 3]);  // grey: no green from the neighbour outside

    // The whole strip: the first pixels, left of the first texel's centre, are that texel.
    std::vector<uint8_t> whole(16 * 4);
    resample(picture.data(), 4, 1, {{0, 0, 4, 1}, {0, 0}, {16, 0}, {0, 1}}, {0, 0, 16, 1},
             {255, 255, 255, 255}, true, whole.data(), 64);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(whole[size_t(i) * 4], 255) << i;
        EXPECT_EQ(whole[size_t(i) * 4 + 1], 0) << i;
    }
}

TEST(Resample, TintsAndReportsOpacity) {
    const Numbered picture(4, 4);
    std::vector<uint8_t> out(8 * 8 * 4);
    const TexelPlacement whole{{0, 0, 4, 4}, {0, 0}, {8, 0}, {0, 8}};
    EXPECT_TRUE(resample(picture.pixels.data(), 4, 4, whole, {0, 0, 8, 8}, {255, 255, 255, 255}, false,
                         out.data(), 32)
                    .opaque);
    // Half the window is outside the placement.
    EXPECT_FALSE(resample(picture.pixels.data(), 4, 4, {{0, 0, 4, 4}, {4, 0}, {8, 0}, {0, 8}}, {0, 0, 8, 8},
                          {255, 255, 255, 255}, false, out.data(), 32)
                     .opaque);
    const Resampled tinted = resample(picture.pixels.data(), 4, 4, whole, {0, 0, 8, 8}, {255, 128, 255, 128},
                                      false, out.data(), 32);
    EXPECT_FALSE(tinted.opaque);
    // The centre of pixel 7 is at 7.5 / 2 = 3.75 texels both ways.
    const uint8_t* last = &out[(7 * 8 + 7) * 4];  // texel (3, 3)
    EXPECT_EQ(last[0], 3);
    EXPECT_EQ(last[1], 2);  // 3 * 128 / 255, rounded
    EXPECT_EQ(last[3], 128);
}

}  // namespace

namespace {

// Drawing a picture once goes straight onto the target; drawn again it comes from a kept
// picture: both ways must give the same pixels.
TEST(Resample, StraightOntoTheTargetEqualsThroughAPicture) {
    // A translucent, uneven picture over an uneven target.
    const int w = 7, h = 5;
    std::vector<uint8_t> picture(size_t(w * h) * 4);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t((i * 37 + i / 4 * 11) % 256);
    // Opaque and clear texels too, which the plain nearest path stores and skips.
    for (size_t texel = 0; texel < picture.size() / 4; texel += 3)
        picture[texel * 4 + 3] = texel % 2 ? 0 : 255;
    const int tw = 30, th = 24;
    std::vector<uint8_t> background(size_t(tw * th) * 4);
    // As 251 is prime, the pattern repeats every 251 bytes, a multiple of neither a pixel nor a
    // 120-byte row, so drawing a row off shows up.
    for (size_t i = 0; i < background.size(); ++i) background[i] = uint8_t((i * 53) % 251);
    const TexelPlacement placements[] = {
        {{0, 0, 7, 5}, {1.5f, 2.25f}, {21, 0}, {0, 15}},
        {{1, 1, 6, 4}, {25, 3}, {-20, 4}, {-3, 18}},
        {{0, 0, 7, 5}, {28.5f, 1}, {-14, 0}, {0, 20}},  // mirrored
    };
    for (const TexelPlacement& p : placements)
        for (bool smooth : {false, true})
            for (BlendMode blend : {BlendMode::Normal, BlendMode::Additive})
                for (int fade : {255, 90})
                    for (const Color4B tint : {Color4B{200, 255, 120, 255}, Color4B{255, 255, 255, 255}}) {
                        SCOPED_TRACE(testing::Message() << "smooth " << smooth << " blend " << int(blend)
                                                        << " fade " << fade << " tinted " << (tint.b != 255));
                        const PixelRect window = coveredPixels(p, {0, 0, tw, th});
                        std::vector<uint8_t> straight = background, through = background;
                        TexelPlacement local = p;
                        // Makes the window's corner (0, 0): with a window at (1, 2), an origin of
                        // (1.5, 2.25) would become (0.5, 0.25). Both ways then sample the same
                        // points.
                        local.origin = p.origin - Vec2{float(window.x), float(window.y)};
                        const size_t corner = (size_t(window.y) * tw + size_t(window.x)) * 4;
                        resampleOnto(picture.data(), w, h, local, {0, 0, window.w, window.h}, tint, smooth,
                                     straight.data() + corner, tw * 4, uint8_t(fade), blend);
                        std::vector<uint8_t> kept(size_t(window.w * window.h) * 4);
                        // The tint goes in here and the fade only in composite, while resampleOnto
                        // takes both at once.
                        const bool opaque = resample(picture.data(), w, h, local, {0, 0, window.w, window.h},
                                                     tint, smooth, kept.data(), window.w * 4)
                                                .opaque;
                        composite({kept.data(), window.w * 4}, {through.data() + corner, tw * 4}, window.w,
                                  window.h, uint8_t(fade), blend, opaque);
                        EXPECT_EQ(straight, through);
                        // Without this, two ways that both drew nothing would pass as equal.
                        EXPECT_NE(straight, background);
                    }
}

}  // namespace
