#include "engine/render/PixelRuns.h"

#include <algorithm>
#include <cstring>

#include "engine/render/BlendRow.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Shorter opaque runs and clear gaps between shown pixels are left to the row blender, which
// passes over them nearly as fast as a run of their own would.
constexpr int kShortestRun = 8;

enum class Kind : uint8_t { Clear, Opaque, Mixed };

Kind kindOf(const uint8_t* pixel) {
    const uint8_t a = pixel[3];
    return a == 0 ? Kind::Clear : a == 255 ? Kind::Opaque : Kind::Mixed;
}

// How many pixels from `i` on are of the same kind as pixel `i`.
int stretch(const uint8_t* row, int i, int width) {
    const Kind kind = kindOf(row + size_t(i) * 4);
    int end = i + 1;
#if defined(__SSE2__)
    if (kind != Kind::Mixed) {
        const __m128i alphaBytes = _mm_set1_epi32(int(0xff000000u));
        const __m128i want = kind == Kind::Opaque ? alphaBytes : _mm_setzero_si128();
        for (; end + 4 <= width; end += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + size_t(end) * 4));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBytes), want)) != 0xffff) break;
        }
    }
#endif
    while (end < width && kindOf(row + size_t(end) * 4) == kind) ++end;
    return end - i;
}

}  // namespace

PixelRuns::PixelRuns(ConstPixelSpan pixels, int width, int height) {
    _rowStarts.reserve(size_t(std::max(height, 0)) + 1);
    int band = 0;  // opaque rows up to this one
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels.pixels + size_t(y) * size_t(pixels.pitch);
        const size_t first = _runs.size();
        // Appends pixels [start, start + length) as `opaque` or mixed, joining a mixed run
        // that ends where they begin.
        const auto add = [&](int start, int length, bool opaque) {
            if (!opaque && _runs.size() > first) {
                Run& last = _runs.back();
                if (!last.opaque && last.start + last.length == start) {
                    last.length += length;
                    return;
                }
            }
            _runs.push_back({start, length, opaque});
        };
        for (int x = 0; x < width;) {
            const Kind kind = kindOf(row + size_t(x) * 4);
            const int length = stretch(row, x, width);
            const bool inside = x > 0 && x + length < width;
            if (kind == Kind::Clear) {
                // A short gap between shown pixels goes with them.
                if (inside && length < kShortestRun) add(x, length, false);
            } else {
                add(x, length, kind == Kind::Opaque && length >= kShortestRun);
            }
            x += length;
        }
        _rowStarts.push_back(uint32_t(_runs.size()));
        const bool opaqueRow = _runs.size() == first + 1 && _runs.back() == Run{0, width, true};
        band = opaqueRow ? band + 1 : 0;
        if (band > _opaqueCount) _opaqueFirst = y + 1 - band, _opaqueCount = band;
    }
}

void compositeRuns(ConstPixelSpan source, const PixelRuns& runs, int x, int y, int width, int height,
                   PixelSpan target, uint8_t alpha, BlendMode blend) {
    if (width <= 0 || height <= 0 || alpha == 0) return;
    const bool copies = blend == BlendMode::Normal && alpha == 255;
    const int right = x + width;
    for (int r = 0; r < height; ++r) {
        const std::span<const PixelRuns::Run> row = runs.row(y + r);
        const uint8_t* s = source.pixels + size_t(y + r) * size_t(source.pitch);
        uint8_t* d = target.pixels + size_t(r) * size_t(target.pitch);
        // The first run that reaches past the left edge.
        auto run = std::partition_point(
            row.begin(), row.end(), [x](const PixelRuns::Run& run) { return run.start + run.length <= x; });
        for (; run != row.end() && run->start < right; ++run) {
            const int from = std::max(run->start, x), to = std::min(run->start + run->length, right);
            if (run->opaque && copies)
                std::memcpy(d + size_t(from - x) * 4, s + size_t(from) * 4, size_t(to - from) * 4);
            else
                blendRow(d + size_t(from - x) * 4, s + size_t(from) * 4, to - from, alpha, blend);
        }
    }
}

}  // namespace engine
