/*
 * Blends rows of pixels four at a time with SSE2: bytes are widened to 16-bit lanes, multiplied by
 * alpha, divided by 255 and packed back. A scalar loop does the last one to three pixels, or the
 * whole row without SSE2. Sums reach 255 * 255 plus rounding, which fits a lane only as an
 * unsigned number, so the shifts must be logical ones.
 */
#include "engine/render/BlendRow.h"

#include <cstring>

#include "engine/render/PixelBlend.h"

#include "engine/render/PixelLanes.h"

namespace engine {

namespace {

void blendScalar(uint8_t* target, const uint8_t* source, int count, uint8_t fade, BlendMode mode) {
    for (int i = 0; i < count; ++i, source += 4, target += 4)
        pixel::blend(target, pixel::load(source), fade, mode);
}

#if defined(__SSE2__)

using lanes::divide255;

// Each pixel's alpha lane copied over its four lanes (two pixels of 16-bit lanes).
inline __m128i spreadAlpha(__m128i lanes) {
    // 0xff picks lane 3 of each half, which is where widening puts the alpha byte.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xff), 0xff);
}

// Source alphas scaled by the fade: (a * fade + 127) / 255, truncated, as pixel::blend.
inline __m128i fadeAlpha(__m128i alpha, __m128i fade) {
    // Multiplying by 0x8081 and shifting right by 16 + 7 divides any 16-bit value by 255 exactly.
    // For alpha 128 and fade 128, 16384 + 127 = 16511 gives 64.
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(alpha, fade), _mm_set1_epi16(127));
    return _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(short(0x8081))), 7);
}

// Two pixels (16-bit lanes) of source over destination with per-pixel alpha `a`: the alpha
// lane takes 255 * a like pixel::over, so an alpha of 255 gives the source and 0 the
// destination.
inline __m128i overLanes(__m128i s, __m128i d, __m128i a) {
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    // Setting the source's alpha lane to 255 lets one formula serve all four lanes. Alpha 128 over
    // a clear pixel gives 128, and over an opaque one 255.
    s = _mm_or_si128(s, alphaLane);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return divide255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, keep)));
}

// Colour times alpha, with the alpha lane cleared (additive keeps the destination's alpha).
inline __m128i addedLanes(__m128i s, __m128i a) {
    const __m128i colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    return _mm_and_si128(divide255(_mm_mullo_epi16(s, a)), colours);
}

// The flags are template parameters so that the tests on them inside the loop are settled at
// compile time.
template <bool Faded, bool Additive>
void blendVector(uint8_t* target, const uint8_t* source, int count, uint8_t fadeBy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBytes = _mm_set1_epi32(int(0xff000000u));
    const __m128i fade = _mm_set1_epi16(short(fadeBy));
    int i = 0;
    for (; i + 4 <= count; i += 4, source += 16, target += 16) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
        const __m128i alphas = _mm_and_si128(s, alphaBytes);
        // Four clear pixels change nothing; four opaque ones at full strength replace.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xffff) continue;
        // Faded or additive pixels still depend on the target, so only the plain variant may store
        // the source as it is.
        if (!Faded && !Additive && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaBytes)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target));
        __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
        __m128i aLo = spreadAlpha(sLo), aHi = spreadAlpha(sHi);
        if (Faded) aLo = fadeAlpha(aLo, fade), aHi = fadeAlpha(aHi, fade);
        __m128i out;
        if (Additive) {
            // The saturating add stops at 255, like the std::min in pixel::add; the cleared alpha
            // lane adds 0 to the target's alpha.
            out = _mm_adds_epu8(d, _mm_packus_epi16(addedLanes(sLo, aLo), addedLanes(sHi, aHi)));
        } else {
            const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
            out = _mm_packus_epi16(overLanes(sLo, dLo, aLo), overLanes(sHi, dHi, aHi));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target), out);
    }
    // Both pointers have already moved past the finished groups, so they stand at the first pixel
    // left over.
    blendScalar(target, source, count - i, fadeBy, Additive ? BlendMode::Additive : BlendMode::Normal);
}

#endif

}  // namespace

void blendRow(uint8_t* target, const uint8_t* source, int count, uint8_t fade, BlendMode mode) {
    if (count <= 0 || fade == 0) return;
#if defined(__SSE2__)
    const bool faded = fade != 255;
    if (mode == BlendMode::Additive)
        faded ? blendVector<true, true>(target, source, count, fade)
              : blendVector<false, true>(target, source, count, fade);
    else
        faded ? blendVector<true, false>(target, source, count, fade)
              : blendVector<false, false>(target, source, count, fade);
#else
    blendScalar(target, source, count, fade, mode);
#endif
}

void blendColourRow(uint8_t* target, Color4B colour, int count, BlendMode mode) {
    if (count <= 0 || colour.a == 0) return;
    // Red lies in the low byte and alpha in the top one, where pixel::blend looks for it.
    const uint32_t word =
        uint32_t(colour.r) | uint32_t(colour.g) << 8 | uint32_t(colour.b) << 16 | uint32_t(colour.a) << 24;
    // Shared by the loops below: each takes over at the pixel where the one before it stopped.
    int i = 0;
    if (mode == BlendMode::Normal && colour.a == 255) {
        for (; i < count; ++i) pixel::store(target + size_t(i) * 4, word);
        return;
    }
#if defined(__SSE2__)
    // The colour's side of the blend is the same for every pixel: worked out once.
    const __m128i zero = _mm_setzero_si128();
    const __m128i lanes = _mm_unpacklo_epi8(_mm_set1_epi32(int(word)), zero);
    const __m128i a = _mm_set1_epi16(short(colour.a));
    if (mode == BlendMode::Additive) {
        // Two pixels fill one register of lanes, so packing the same result twice makes four.
        const __m128i added = _mm_packus_epi16(addedLanes(lanes, a), addedLanes(lanes, a));
        for (; i + 4 <= count; i += 4) {
            auto* d = reinterpret_cast<__m128i*>(target + size_t(i) * 4);
            _mm_storeu_si128(d, _mm_adds_epu8(_mm_loadu_si128(d), added));
        }
    } else {
        const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
        // The source half of overLanes(), which stays undivided: rounding must happen once, after
        // the target's half is added, to match the scalar result.
        const __m128i part = _mm_mullo_epi16(_mm_or_si128(lanes, alphaLane), a);
        const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
        for (; i + 4 <= count; i += 4) {
            auto* d = reinterpret_cast<__m128i*>(target + size_t(i) * 4);
            const __m128i was = _mm_loadu_si128(d);
            const __m128i lo =
                divide255(_mm_add_epi16(part, _mm_mullo_epi16(_mm_unpacklo_epi8(was, zero), keep)));
            const __m128i hi =
                divide255(_mm_add_epi16(part, _mm_mullo_epi16(_mm_unpackhi_epi8(was, zero), keep)));
            _mm_storeu_si128(d, _mm_packus_epi16(lo, hi));
        }
    }
#endif
    // The fade is 255 because the colour's own alpha is the only one to apply.
    for (; i < count; ++i) pixel::blend(target + size_t(i) * 4, word, 255, mode);
}

}  // namespace engine
