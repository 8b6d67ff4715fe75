#include "engine/render/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/BlendRow.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/PixelLanes.h"

namespace engine {

namespace {

// std::floor may be a library call on baseline x86-64; this is not, for the small values here.
int floorInt(float v) {
    const int i = int(v);
    return i - int(v < float(i));
}

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Output pixel centre -> texel coordinates: u = u0 + c * dux + r * duy, v likewise, for the
// pixel in column c and row r of the window.
struct InverseMap {
    float u0, dux, duy;
    float v0, dvx, dvy;
};

InverseMap inverseMap(const TexelPlacement& p, PixelRect window, float det) {
    const float sw = float(p.source.width()), sh = float(p.source.height());
    const Vec2 first{float(window.x) + 0.5f - p.origin.x, float(window.y) + 0.5f - p.origin.y};
    InverseMap m;
    m.dux = p.alongY.y / det * sw;
    m.duy = -p.alongY.x / det * sw;
    m.dvx = -p.alongX.y / det * sh;
    m.dvy = p.alongX.x / det * sh;
    m.u0 = float(p.source.x0) + cross(first, p.alongY) / det * sw;
    m.v0 = float(p.source.y0) + cross(p.alongX, first) / det * sh;
    return m;
}

// Multiplies each channel by the tint, (v * t + 127) / 255, which is v * t / 255 rounded.
// Without 128-bit vectors a large draw goes through one table per channel, which costs more
// to build than a small draw costs to multiply.
class Tint {
public:
    Tint(Color4B tint, [[maybe_unused]] long pixels) : _by{tint.r, tint.g, tint.b, tint.a} {
#if !defined(__SSE2__)
        constexpr long kTableFrom = 4096;
        _tabled = pixels >= kTableFrom;
        if (_tabled)
            for (int k = 0; k < 4; ++k)
                for (unsigned v = 0; v < 256; ++v) _table[k][v] = ((v * _by[k] + 127) / 255) << (8 * k);
#endif
    }

    void apply(uint8_t* row, int count) const {
        int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i by = _mm_setr_epi16(_by[0], _by[1], _by[2], _by[3], _by[0], _by[1], _by[2], _by[3]);
        for (; i + 4 <= count; i += 4) {
            auto* at = reinterpret_cast<__m128i*>(row + size_t(i) * 4);
            const __m128i s = _mm_loadu_si128(at);
            const __m128i lo = lanes::divide255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), by));
            const __m128i hi = lanes::divide255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), by));
            _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
        }
#else
        if (_tabled) {
            for (; i < count; ++i) {
                uint8_t* at = row + size_t(i) * 4;
                const uint32_t p = pixel::load(at);
                pixel::store(at, _table[0][p & 0xffu] | _table[1][(p >> 8) & 0xffu] |
                                     _table[2][(p >> 16) & 0xffu] | _table[3][p >> 24]);
            }
            return;
        }
#endif
        for (; i < count; ++i) {
            uint8_t* at = row + size_t(i) * 4;
            pixel::store(at, multiplied(pixel::load(at)));
        }
    }

private:
    uint32_t multiplied(uint32_t p) const {
        const uint32_t rb = pixel::divide255((p & 0xffu) * _by[0] | (((p >> 16) & 0xffu) * _by[2]) << 16);
        const uint32_t ga = pixel::divide255(((p >> 8) & 0xffu) * _by[1] | ((p >> 24) * _by[3]) << 16);
        return rb | ga << 8;
    }

    uint8_t _by[4];
#if !defined(__SSE2__)
    bool _tabled = false;
    uint32_t _table[4][256];
#endif
};

// a + (b - a) * w / 256 for all four channels at once: red and blue, then green and alpha,
// each in a 16-bit lane (255 * 256 still fits one).
uint32_t lerp(uint32_t a, uint32_t b, unsigned w) {
    const uint32_t rb =
        (((a & 0x00ff00ffu) * (256 - w) + (b & 0x00ff00ffu) * w + 0x00800080u) >> 8) & 0x00ff00ffu;
    const uint32_t ga =
        ((((a >> 8) & 0x00ff00ffu) * (256 - w) + ((b >> 8) & 0x00ff00ffu) * w + 0x00800080u)) & 0xff00ff00u;
    return rb | ga;
}

// Mixes four texels (RGBA8 in memory order) with weights out of 256 along each axis.
uint32_t mix(uint32_t a, uint32_t b, uint32_t c, uint32_t d, unsigned wx, unsigned wy) {
    return lerp(lerp(a, b, wx), lerp(c, d, wx), wy);
}

// Texels and output pixels are moved as whole 32-bit words (memcpy: the buffers are bytes).
struct Source {
    const uint8_t* texels;
    int stride;
    TexelRect rect;
    bool covers(float u, float v) const {
        return u >= float(rect.x0) && u < float(rect.x1) && v >= float(rect.y0) && v < float(rect.y1);
    }
    const uint8_t* row(int y) const { return texels + size_t(y) * size_t(stride) * 4; }
    uint32_t at(int x, int y) const { return pixel::load(row(y) + size_t(x) * 4); }
};

// The columns [first, last) of one output row whose centres the placement covers: solved
// from the two linear ranges, then settled with the exact test at both ends.
void coveredSpan(const Source& src, float u, float v, float du, float dv, int width, int& first, int& last) {
    float lo = 0, hi = float(width);
    const auto limit = [&](float start, float step, int min, int max) {
        if (step == 0) {
            if (!(start >= float(min) && start < float(max))) hi = lo = 0;
            return;
        }
        float a = (float(min) - start) / step, b = (float(max) - start) / step;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a), hi = std::min(hi, b);
    };
    limit(u, du, src.rect.x0, src.rect.x1);
    limit(v, dv, src.rect.y0, src.rect.y1);
    if (!(hi > lo)) {
        first = last = 0;
        return;
    }
    const auto covered = [&](int c) { return src.covers(u + float(c) * du, v + float(c) * dv); };
    first = std::clamp(int(std::ceil(lo)), 0, width);
    last = std::clamp(int(std::ceil(hi)), first, width);
    while (first > 0 && covered(first - 1)) --first;
    while (first < last && !covered(first)) ++first;
    while (last < width && covered(last)) ++last;
    while (last > first && !covered(last - 1)) --last;
}

// A texel coordinate in fixed point, 32 fractional bits: stepped along a whole row, its error
// stays that of the row's start. Coordinates beyond 2^29 texels are far outside any picture
// (and a picture's side far below 2^29), so clamping them there keeps every sum below 2^63.
constexpr int kFractionBits = 32;
constexpr double kFar = double(1 << 29);

int64_t fixedPoint(double t) {
    if (!(t > -kFar)) t = -kFar;  // NaN too
    if (!(t < kFar)) t = kFar;
    return int64_t(t * double(int64_t(1) << kFractionBits));
}

// floor(a / b) for b > 0, clamped to [lo, hi] (both small): estimated in doubles (`inverse`
// is 1 / b), then settled exactly. Dividing 64-bit numbers for each row cost more than
// sampling a small sprite's row.
int64_t floorDivWithin(int64_t a, int64_t b, double inverse, int64_t lo, int64_t hi) {
    const double estimate = double(a) * inverse;
    if (!(estimate > double(lo - 2))) return lo;
    if (!(estimate < double(hi + 2))) return hi;
    // Within one of the quotient, so q * b stays near a.
    int64_t q = int64_t(estimate);
    int64_t rest = a - q * b;
    while (rest < 0) --q, rest += b;
    while (rest >= b) ++q, rest -= b;
    return std::clamp(q, lo, hi);
}

// One texel axis as a turned placement's rows step along it: the step per column and the
// rectangle's texels [lo, hi) as fixed-point bounds.
struct FixedAxis {
    int64_t step, min, max;  // max: the last coordinate inside
    double inverse;          // 1 / |step|
    FixedAxis(float perColumn, int lo, int hi)
        : step(fixedPoint(perColumn)),
          min(int64_t(lo) << kFractionBits),
          max((int64_t(hi) << kFractionBits) - 1),
          inverse(step == 0 ? 0 : 1 / std::fabs(double(step))) {}

    // Narrows the columns [first, last) to those whose coordinate start + c * step lies
    // inside: exactly, so that every column left samples inside the rectangle.
    void narrow(int64_t start, int& first, int& last) const {
        if (step == 0) {
            if (start < min || start > max) last = first;
            return;
        }
        int64_t from, to;
        if (step > 0) {
            from = -floorDivWithin(start - min, step, inverse, -last, -first);
            to = floorDivWithin(max - start, step, inverse, first - 1, last - 1);
        } else {
            from = -floorDivWithin(max - start, -step, inverse, -last, -first);
            to = floorDivWithin(start - min, -step, inverse, first - 1, last - 1);
        }
        first = int(from);
        last = int(std::max(to + 1, from));
    }
};

// Where resampled rows go: into a picture of their own (gathered straight into it, uncovered
// pixels made transparent), or blended from a row buffer onto the target (uncovered pixels
// left alone).
struct IntoPicture {
    static constexpr bool kOpacity = true, kBuffered = false;
    uint8_t* rowFor(uint8_t* line, int first, uint8_t*) const { return line + size_t(first) * 4; }
    void put(uint8_t* line, int first, int count, const uint8_t* row) const {
        uint8_t* to = line + size_t(first) * 4;
        if (row != to && count > 0) std::memcpy(to, row, size_t(count) * 4);
    }
    void clear(uint8_t* line, int from, int to) const {
        if (to > from) std::memset(line + size_t(from) * 4, 0, size_t(to - from) * 4);
    }
};
struct OntoTarget {
    static constexpr bool kOpacity = false, kBuffered = true;  // nothing reads its opacity
    uint8_t fade;
    BlendMode mode;
    uint8_t* rowFor(uint8_t*, int, uint8_t* buffer) const { return buffer; }
    void put(uint8_t* line, int first, int count, const uint8_t* row) const {
        blendRow(line + size_t(first) * 4, row, count, fade, mode);
    }
    void clear(uint8_t*, int, int) const {}
};

bool allOpaque(const uint8_t* row, int count) {
    uint8_t alphas = 0xff;
    for (int i = 0; i < count; ++i) alphas &= row[size_t(i) * 4 + 3];
    return alphas == 0xff;
}

// What every fill shares: the texels, the tint (null for white), the output and the sink,
// and a row buffer as wide as the window (for sinks that gather into one).
template <class Sink>
struct Fill {
    const Source& src;
    const InverseMap& m;
    PixelRect window;
    const Tint* tint;
    uint8_t* out;
    int pitch;
    const Sink& sink;
    uint8_t* buffer;

    uint8_t* line(int row) const { return out + size_t(row) * size_t(pitch); }
    // Tints a gathered row, puts it, and says whether it came out opaque (when anyone asks).
    bool finish(uint8_t* at, int first, int count, uint8_t* row) const {
        if (tint) tint->apply(row, count);
        sink.put(at, first, count, row);
        if constexpr (Sink::kOpacity) return allOpaque(row, count);
        return false;
    }
};

// The rows of a turned placement. Each row's texel coordinates are taken from its own start
// and stepped in fixed point over exactly the columns where they fall inside the rectangle,
// so no pixel needs a clamp. `gather(buffer, count, u, v)` fills the row buffer, u and v
// being the fixed-point coordinates of its first pixel.
template <class Sink, class Gather>
bool fillTurnedRows(const Fill<Sink>& f, const FixedAxis& across, const FixedAxis& down, Gather gather) {
    bool opaque = true;
    for (int row = 0; row < f.window.h; ++row) {
        uint8_t* line = f.line(row);
        const int64_t u = fixedPoint(double(f.m.u0) + double(row) * double(f.m.duy));
        const int64_t v = fixedPoint(double(f.m.v0) + double(row) * double(f.m.dvy));
        int first = 0, last = f.window.w;
        across.narrow(u, first, last);
        down.narrow(v, first, last);
        f.sink.clear(line, 0, first);
        f.sink.clear(line, last, f.window.w);
        const int count = last - first;
        opaque = opaque && count == f.window.w;
        if (count == 0) continue;
        uint8_t* gathered = f.sink.rowFor(line, first, f.buffer);
        gather(gathered, count, u + int64_t(first) * across.step, v + int64_t(first) * down.step);
        opaque = f.finish(line, first, count, gathered) && opaque;
    }
    return opaque;
}

template <class Sink>
bool fillTurnedNearest(const Fill<Sink>& f) {
    const TexelRect& r = f.src.rect;
    const FixedAxis across(f.m.dux, r.x0, r.x1), down(f.m.dvx, r.y0, r.y1);
    return fillTurnedRows(f, across, down, [&](uint8_t* gathered, int count, int64_t u, int64_t v) {
        for (int i = 0; i < count; ++i, u += across.step, v += down.step) {
            const int x = int(u >> kFractionBits), y = int(v >> kFractionBits);
            std::memcpy(gathered + size_t(i) * 4, f.src.row(y) + size_t(x) * 4, 4);
        }
    });
}

// Bilinear texels of a turned placement: the four texel centres around each pixel's centre,
// clamped to the rectangle, mixed by the fraction of the way past the first (out of 256).
template <class Sink>
bool fillTurnedSmooth(const Fill<Sink>& f) {
    const TexelRect& r = f.src.rect;
    const FixedAxis across(f.m.dux, r.x0, r.x1), down(f.m.dvx, r.y0, r.y1);
    constexpr int64_t kHalf = int64_t(1) << (kFractionBits - 1);
    const auto weight = [](int64_t t) {
        return unsigned(((t & 0xffffffffll) + (int64_t(1) << (kFractionBits - 9))) >> (kFractionBits - 8));
    };
    return fillTurnedRows(f, across, down, [&](uint8_t* gathered, int count, int64_t u, int64_t v) {
        // Measured from the texel centres.
        u -= kHalf, v -= kHalf;
        for (int i = 0; i < count; ++i, u += across.step, v += down.step) {
            const int bx = int(u >> kFractionBits), by = int(v >> kFractionBits);
            const int x0 = std::max(bx, r.x0), x1 = std::min(bx + 1, r.x1 - 1);
            const uint8_t* upper = f.src.row(std::max(by, r.y0));
            const uint8_t* lower = f.src.row(std::min(by + 1, r.y1 - 1));
            const uint32_t texel =
                mix(pixel::load(upper + size_t(x0) * 4), pixel::load(upper + size_t(x1) * 4),
                    pixel::load(lower + size_t(x0) * 4), pixel::load(lower + size_t(x1) * 4), weight(u),
                    weight(v));
            pixel::store(gathered + size_t(i) * 4, texel);
        }
    });
}

// One axis of an upright placement: for each step, the texels either side of the sample
// and the weight of the second (out of 256); the nearest texel is `first`.
struct AxisSample {
    int first = 0, second = 0;
    unsigned weight = 0;
    bool operator==(const AxisSample&) const = default;
};

AxisSample axisSample(float t, int lo, int hi, bool smooth) {
    if (!smooth) {
        const int i = std::clamp(int(t), lo, hi - 1);
        return {i, i, 0};
    }
    const float centred = t - 0.5f, base = float(floorInt(centred));
    AxisSample s{std::clamp(int(base), lo, hi - 1), std::clamp(int(base) + 1, lo, hi - 1),
                 unsigned((centred - base) * 256 + 0.5f)};
    // A weight of 0 or 256 is one texel alone (lerp gives it exactly), which rows can share.
    if (s.weight == 0 || s.first == s.second) s = {s.first, s.first, 0};
    if (s.weight == 256) s = {s.second, s.second, 0};
    return s;
}

// Upright (or mirrored) placements, the common case: every row samples the same columns,
// and rows that sample the same texel rows (as a stretched picture's do) are made once.
struct Columns {
    int first = 0, last = 0;
    std::vector<AxisSample> samples;
};

Columns uprightColumns(const Source& src, const InverseMap& m, int width, bool smooth) {
    const TexelRect& r = src.rect;
    Columns columns;
    coveredSpan(src, m.u0, float(r.y0), m.dux, 0, width, columns.first, columns.last);
    columns.samples.resize(size_t(std::max(columns.last - columns.first, 0)));
    for (int c = columns.first; c < columns.last; ++c)
        columns.samples[size_t(c - columns.first)] = axisSample(m.u0 + float(c) * m.dux, r.x0, r.x1, smooth);
    return columns;
}

// The rows of an upright placement: `make` fills the row buffer for a row's vertical
// sample, which the next rows reuse while theirs is the same.
template <class Sink, class MakeRow>
bool fillUprightRows(const Fill<Sink>& f, const Columns& columns, bool smooth, MakeRow make) {
    const TexelRect& r = f.src.rect;
    const int first = columns.first, count = columns.last - columns.first;
    bool opaque = first == 0 && count == f.window.w;
    const uint8_t* made = nullptr;
    bool madeOpaque = false;
    AxisSample madeFor;
    for (int row = 0; row < f.window.h; ++row) {
        uint8_t* line = f.line(row);
        const float v = f.m.v0 + float(row) * f.m.dvy;
        if (!(v >= float(r.y0) && v < float(r.y1))) {
            f.sink.clear(line, 0, f.window.w);
            opaque = false;
            continue;
        }
        f.sink.clear(line, 0, first);
        f.sink.clear(line, columns.last, f.window.w);
        if (count == 0) continue;
        const AxisSample y = axisSample(v, r.y0, r.y1, smooth);
        if (made && y == madeFor) {
            f.sink.put(line, first, count, made);
        } else {
            uint8_t* gathered = f.sink.rowFor(line, first, f.buffer);
            make(gathered, y);
            madeOpaque = f.finish(line, first, count, gathered);
            made = gathered, madeFor = y;
        }
        opaque = opaque && madeOpaque;
    }
    return opaque;
}

template <class Sink>
bool fillUprightNearest(const Fill<Sink>& f) {
    const Columns columns = uprightColumns(f.src, f.m, f.window.w, false);
    std::vector<int> texelX(columns.samples.size());
    for (size_t i = 0; i < texelX.size(); ++i) texelX[i] = columns.samples[i].first * 4;
    return fillUprightRows(f, columns, false, [&](uint8_t* gathered, const AxisSample& y) {
        const uint8_t* texels = f.src.row(y.first);
        for (size_t i = 0; i < texelX.size(); ++i) std::memcpy(gathered + i * 4, texels + texelX[i], 4);
    });
}

// The two texel rows mixed by weight `w`, `count` texels.
void mixRows(uint32_t* out, const uint8_t* upper, const uint8_t* lower, int count, unsigned w) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), weight = _mm_set1_epi16(short(w));
    for (; i + 4 <= count; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + size_t(i) * 4));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + size_t(i) * 4));
        const __m128i lo = lanes::lerp(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), weight);
        const __m128i hi = lanes::lerp(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), weight);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i)
        out[i] = lerp(pixel::load(upper + size_t(i) * 4), pixel::load(lower + size_t(i) * 4), w);
}

template <class Sink>
bool fillUprightSmooth(const Fill<Sink>& f) {
    const Columns columns = uprightColumns(f.src, f.m, f.window.w, true);
    const std::vector<AxisSample>& xs = columns.samples;
    // The texels the columns use, [used0, used1].
    int used0 = f.src.rect.x1, used1 = f.src.rect.x0;
    for (const AxisSample& x : xs) used0 = std::min(used0, x.first), used1 = std::max(used1, x.second);
    const int used = std::max(used1 - used0 + 1, 0);
    std::vector<uint32_t> mixed(static_cast<size_t>(used));
    const int count = int(xs.size());
#if defined(__SSE2__)
    // Each column's weight over its pixel's four 16-bit lanes.
    std::vector<uint16_t> lanes(xs.size() * 4);
    for (size_t i = 0; i < xs.size(); ++i) std::fill_n(&lanes[i * 4], 4, uint16_t(xs[i].weight));
#endif
    return fillUprightRows(f, columns, true, [&](uint8_t* gathered, const AxisSample& y) {
        // Texel `used0` of the row the columns mix: the two texel rows mixed, or one alone.
        const uint8_t* base = f.src.row(y.first) + size_t(used0) * 4;
        if (y.first != y.second) {
            mixRows(mixed.data(), base, f.src.row(y.second) + size_t(used0) * 4, used, y.weight);
            base = reinterpret_cast<const uint8_t*>(mixed.data());
        }
        const auto texel = [&](int x) { return pixel::load(base + size_t(x - used0) * 4); };
        int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; i + 4 <= count; i += 4) {
            const AxisSample* x = &xs[size_t(i)];
            const __m128i a = _mm_setr_epi32(int(texel(x[0].first)), int(texel(x[1].first)),
                                             int(texel(x[2].first)), int(texel(x[3].first)));
            const __m128i b = _mm_setr_epi32(int(texel(x[0].second)), int(texel(x[1].second)),
                                             int(texel(x[2].second)), int(texel(x[3].second)));
            const __m128i wLo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&lanes[size_t(i) * 4]));
            const __m128i wHi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&lanes[size_t(i) * 4 + 8]));
            const __m128i lo = lanes::lerp(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wLo);
            const __m128i hi = lanes::lerp(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wHi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(gathered + size_t(i) * 4), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i < count; ++i) {
            const AxisSample& x = xs[size_t(i)];
            pixel::store(gathered + size_t(i) * 4, lerp(texel(x.first), texel(x.second), x.weight));
        }
    });
}

// Checks the placement and picks the loop; false when nothing can be drawn.
template <class Sink>
bool resampleWith(const uint8_t* picture, int pictureWidth, int pictureHeight, const TexelPlacement& p,
                  PixelRect window, Color4B tint, bool smooth, uint8_t* out, int pitch, const Sink& sink,
                  bool& opaque) {
    opaque = false;
    if (window.empty()) return false;
    const float det = cross(p.alongX, p.alongY);
    const TexelRect& r = p.source;
    const bool inside = r.x0 >= 0 && r.y0 >= 0 && r.x1 <= pictureWidth && r.y1 <= pictureHeight;
    if (std::fabs(det) < 1e-6f || r.width() <= 0 || r.height() <= 0 || !inside) {
        for (int row = 0; row < window.h; ++row) sink.clear(out + size_t(row) * size_t(pitch), 0, window.w);
        return false;
    }
    const Source src{picture, pictureWidth, r};
    const InverseMap m = inverseMap(p, window, det);
    const bool plain = tint == Color4B{255, 255, 255, 255};
    const Tint tints(tint, plain ? 0 : long(window.w) * long(window.h));
    std::vector<uint8_t> buffer(Sink::kBuffered ? size_t(window.w) * 4 : 0);
    const Fill<Sink> f{src, m, window, plain ? nullptr : &tints, out, pitch, sink, buffer.data()};
    const bool upright = m.duy == 0 && m.dvx == 0;
    if (upright)
        opaque = smooth ? fillUprightSmooth(f) : fillUprightNearest(f);
    else
        opaque = smooth ? fillTurnedSmooth(f) : fillTurnedNearest(f);
    return true;
}

}  // namespace

PixelRect coveredPixels(const TexelPlacement& p, PixelRect clip) {
    const Vec2 corners[4] = {p.origin, p.origin + p.alongX, p.origin + p.alongY,
                             p.origin + p.alongX + p.alongY};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return {};
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    // Pixels whose centres lie inside; far-off corners are clamped before the conversion.
    const auto lower = [](float v, int lo, int hi) {
        return int(std::clamp(std::ceil(v - 0.5f), float(lo), float(hi)));
    };
    const int left = lower(x0, clip.x, clip.x + clip.w), right = lower(x1, clip.x, clip.x + clip.w);
    const int top = lower(y0, clip.y, clip.y + clip.h), bottom = lower(y1, clip.y, clip.y + clip.h);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

Resampled resample(const uint8_t* picture, int pictureWidth, int pictureHeight, const TexelPlacement& p,
                   PixelRect window, Color4B tint, bool smooth, uint8_t* out, int pitch) {
    bool opaque = false;
    resampleWith(picture, pictureWidth, pictureHeight, p, window, tint, smooth, out, pitch, IntoPicture{},
                 opaque);
    return {opaque};
}

void resampleOnto(const uint8_t* picture, int pictureWidth, int pictureHeight, const TexelPlacement& p,
                  PixelRect window, Color4B tint, bool smooth, uint8_t* target, int pitch, uint8_t fade,
                  BlendMode blend) {
    if (fade == 0) return;
    bool opaque = false;
    resampleWith(picture, pictureWidth, pictureHeight, p, window, tint, smooth, target, pitch,
                 OntoTarget{fade, blend}, opaque);
}

}  // namespace engine
