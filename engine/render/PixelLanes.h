#pragma once

// Pixels in 128-bit vectors where the processor has them (SSE2; also the browser build's
// vectors when it is built with them): two RGBA8 pixels widened to eight 16-bit lanes. Each
// helper rounds exactly as its one-pixel counterpart in PixelBlend.h, so vector and scalar
// loops give the same pixels.
#if defined(__SSE2__)
#include <emmintrin.h>

namespace engine::lanes {

// x / 255 rounded, in each 16-bit lane (x <= 255 * 255), as pixel::divide255.
inline __m128i divide255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(0x80));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// a + (b - a) * w / 256 in each 16-bit lane, rounded (255 * 256 + 128 still fits a lane).
inline __m128i lerp(__m128i a, __m128i b, __m128i w) {
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), w);
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, keep), _mm_mullo_epi16(b, w));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}

}  // namespace engine::lanes
#endif
