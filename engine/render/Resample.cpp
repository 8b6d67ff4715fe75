#include "engine/render/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/render/PixelBlend.h"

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

// Multiplies each channel by the tint, through one table per channel (left unmade for the
// white tint, which is never applied).
class Tint {
public:
    explicit Tint(Color4B tint) {
        if (tint == Color4B{255, 255, 255, 255}) return;
        const uint8_t by[4] = {tint.r, tint.g, tint.b, tint.a};
        for (int k = 0; k < 4; ++k)
            for (unsigned v = 0; v < 256; ++v) _table[k][v] = ((v * by[k] + 127) / 255) << (8 * k);
    }
    uint32_t operator()(uint32_t p) const {
        return _table[0][p & 0xffu] | _table[1][(p >> 8) & 0xffu] | _table[2][(p >> 16) & 0xffu] |
               _table[3][p >> 24];
    }

private:
    uint32_t _table[4][256];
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
    uint32_t at(int x, int y) const {
        uint32_t texel;
        std::memcpy(&texel, texels + (size_t(y) * size_t(stride) + size_t(x)) * 4, 4);
        return texel;
    }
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

// Where resampled pixels go: into a picture of their own (uncovered pixels made
// transparent), or blended straight onto the target (uncovered pixels left alone).
struct IntoPicture {
    void put(uint8_t* line, int c, uint32_t p) const { pixel::store(line + size_t(c) * 4, p); }
    void clear(uint8_t* line, int from, int to) const {
        if (to > from) std::memset(line + size_t(from) * 4, 0, size_t(to - from) * 4);
    }
};
struct OntoTarget {
    uint8_t fade;
    BlendMode mode;
    void put(uint8_t* line, int c, uint32_t p) const { pixel::blend(line + size_t(c) * 4, p, fade, mode); }
    void clear(uint8_t*, int, int) const {}
};

// Any placement: texel coordinates follow each pixel.
template <bool Smooth, bool Plain, class Sink>
uint32_t fillSpan(uint8_t* out, int first, int last, float u, float v, float du, float dv, const Source& src,
                  const Tint& tint, const Sink& sink) {
    uint32_t alphas = 0xffffffffu;
    const TexelRect& r = src.rect;
    for (int c = first; c < last; ++c) {
        const float cu = u + float(c) * du, cv = v + float(c) * dv;
        uint32_t texel;
        if constexpr (!Smooth) {
            texel = src.at(std::clamp(int(cu), r.x0, r.x1 - 1), std::clamp(int(cv), r.y0, r.y1 - 1));
        } else {
            const float su = cu - 0.5f, sv = cv - 0.5f;
            const float bu = float(floorInt(su)), bv = float(floorInt(sv));
            const int x0 = std::clamp(int(bu), r.x0, r.x1 - 1), x1 = std::clamp(int(bu) + 1, r.x0, r.x1 - 1);
            const int y0 = std::clamp(int(bv), r.y0, r.y1 - 1), y1 = std::clamp(int(bv) + 1, r.y0, r.y1 - 1);
            texel = mix(src.at(x0, y0), src.at(x1, y0), src.at(x0, y1), src.at(x1, y1),
                        unsigned((su - bu) * 256 + 0.5f), unsigned((sv - bv) * 256 + 0.5f));
        }
        if constexpr (!Plain) texel = tint(texel);
        sink.put(out, c, texel);
        alphas &= texel;
    }
    return alphas;
}

template <bool Smooth, bool Plain, class Sink>
bool fillAny(const Source& src, const InverseMap& m, PixelRect window, const Tint& tint, uint8_t* out,
             int pitch, const Sink& sink) {
    bool opaque = true;
    for (int row = 0; row < window.h; ++row) {
        uint8_t* line = out + size_t(row) * size_t(pitch);
        const float u = m.u0 + float(row) * m.duy, v = m.v0 + float(row) * m.dvy;
        int first = 0, last = 0;
        coveredSpan(src, u, v, m.dux, m.dvx, window.w, first, last);
        sink.clear(line, 0, first);
        sink.clear(line, last, window.w);
        const uint32_t alphas =
            fillSpan<Smooth, Plain>(line, first, last, u, v, m.dux, m.dvx, src, tint, sink);
        opaque = opaque && first == 0 && last == window.w && (alphas >> 24) == 0xffu;
    }
    return opaque;
}

// One axis of an upright placement: for each step, the texels either side of the sample
// and the weight of the second (out of 256); the nearest texel is `first`.
struct AxisSample {
    int first = 0, second = 0;
    unsigned weight = 0;
};

AxisSample axisSample(float t, int lo, int hi, bool smooth) {
    if (!smooth) {
        const int i = std::clamp(int(t), lo, hi - 1);
        return {i, i, 0};
    }
    const float centred = t - 0.5f, base = float(floorInt(centred));
    return {std::clamp(int(base), lo, hi - 1), std::clamp(int(base) + 1, lo, hi - 1),
            unsigned((centred - base) * 256 + 0.5f)};
}

// Nearest texels of an upright placement blended straight onto the target at full strength,
// the common case of pixel art: what pixel::blend does, with the blend mode and fade settled
// once rather than at each pixel. Opaque texels are stored, clear ones skipped.
void fillUprightNearestOver(const Source& src, const InverseMap& m, PixelRect window, uint8_t* out, int pitch,
                            int first, int last, const std::vector<AxisSample>& columns) {
    const TexelRect& r = src.rect;
    std::vector<int> texelX(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) texelX[i] = columns[i].first;
    for (int row = 0; row < window.h; ++row) {
        const float v = m.v0 + float(row) * m.dvy;
        if (!(v >= float(r.y0) && v < float(r.y1))) continue;
        const int y = std::clamp(int(v), r.y0, r.y1 - 1);
        const uint8_t* texels = src.texels + size_t(y) * size_t(src.stride) * 4;
        uint8_t* line = out + size_t(row) * size_t(pitch) + size_t(first) * 4;
        for (int c = 0; c < last - first; ++c, line += 4) {
            const uint32_t texel = pixel::load(texels + size_t(texelX[size_t(c)]) * 4);
            const unsigned a = texel >> 24;
            if (a == 255)
                pixel::store(line, texel);
            else if (a != 0)
                pixel::store(line, pixel::over(texel, pixel::load(line), a));
        }
    }
}

// Upright (or mirrored) placements, the common case: every row samples the same columns.
template <bool Smooth, bool Plain, class Sink>
bool fillUpright(const Source& src, const InverseMap& m, PixelRect window, const Tint& tint, uint8_t* out,
                 int pitch, const Sink& sink) {
    const TexelRect& r = src.rect;
    int first = 0, last = 0;
    coveredSpan(src, m.u0, float(r.y0), m.dux, 0, window.w, first, last);
    std::vector<AxisSample> columns(size_t(std::max(last - first, 0)));
    for (int c = first; c < last; ++c)
        columns[size_t(c - first)] = axisSample(m.u0 + float(c) * m.dux, r.x0, r.x1, Smooth);

    if constexpr (!Smooth && Plain && std::is_same_v<Sink, OntoTarget>) {
        if (sink.fade == 255 && sink.mode == BlendMode::Normal) {
            // Nothing reads whether the pixels came out opaque when they go onto the target.
            fillUprightNearestOver(src, m, window, out, pitch, first, last, columns);
            return false;
        }
    }

    // Smooth rows mix the two texel rows first, over the texels the columns use, then
    // each pixel mixes two of those.
    int used0 = r.x1, used1 = r.x0;
    for (const AxisSample& x : columns) used0 = std::min(used0, x.first), used1 = std::max(used1, x.second);
    std::vector<uint32_t> mixedRow(Smooth && used1 >= used0 ? size_t(used1 - used0 + 1) : 0);

    bool opaque = first == 0 && last == window.w;
    for (int row = 0; row < window.h; ++row) {
        uint8_t* line = out + size_t(row) * size_t(pitch);
        const float v = m.v0 + float(row) * m.dvy;
        if (!(v >= float(r.y0) && v < float(r.y1))) {
            sink.clear(line, 0, window.w);
            opaque = false;
            continue;
        }
        sink.clear(line, 0, first);
        sink.clear(line, last, window.w);
        const AxisSample y = axisSample(v, r.y0, r.y1, Smooth);
        const uint8_t* upper = src.texels + size_t(y.first) * size_t(src.stride) * 4;
        const uint8_t* lower = src.texels + size_t(y.second) * size_t(src.stride) * 4;
        const auto texel = [](const uint8_t* row, int x) {
            uint32_t t;
            std::memcpy(&t, row + size_t(x) * 4, 4);
            return t;
        };
        if constexpr (Smooth)
            for (int x = used0; x <= used1; ++x)
                mixedRow[size_t(x - used0)] = lerp(texel(upper, x), texel(lower, x), y.weight);
        uint32_t alphas = 0xffffffffu;
        for (int c = first; c < last; ++c) {
            const AxisSample& x = columns[size_t(c - first)];
            uint32_t pixel;
            if constexpr (Smooth)
                pixel = lerp(mixedRow[size_t(x.first - used0)], mixedRow[size_t(x.second - used0)], x.weight);
            else
                pixel = texel(upper, x.first);
            if constexpr (!Plain) pixel = tint(pixel);
            sink.put(line, c, pixel);
            alphas &= pixel;
        }
        opaque = opaque && (alphas >> 24) == 0xffu;
    }
    return opaque;
}

template <bool Smooth, bool Plain, class Sink>
bool fill(const Source& src, const InverseMap& m, PixelRect window, const Tint& tint, uint8_t* out, int pitch,
          const Sink& sink) {
    if (m.duy == 0 && m.dvx == 0) return fillUpright<Smooth, Plain>(src, m, window, tint, out, pitch, sink);
    return fillAny<Smooth, Plain>(src, m, window, tint, out, pitch, sink);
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
    const Tint table(tint);
    if (smooth)
        opaque = plain ? fill<true, true>(src, m, window, table, out, pitch, sink)
                       : fill<true, false>(src, m, window, table, out, pitch, sink);
    else
        opaque = plain ? fill<false, true>(src, m, window, table, out, pitch, sink)
                       : fill<false, false>(src, m, window, table, out, pitch, sink);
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
