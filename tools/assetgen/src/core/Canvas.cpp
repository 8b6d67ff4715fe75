/*
 * Draws shapes into a row-by-row array of colours and derives new pictures from it. Shapes given
 * in fractional coordinates test the centre of each pixel, at x + 0.5 and y + 0.5, so a pixel is
 * either fully painted or left alone, without smoothing. Most drawing goes through set(), which
 * overwrites, or put(), which blends; both ignore positions outside the canvas, so shapes may hang
 * over the edge. Flipping, scaling and cropping return a new canvas and leave the source as it
 * was.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace assetgen {

// The cast comes before the multiplication so that the pixel count is computed in size_t rather
// than int.
Canvas::Canvas(int w, int h, Color fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {}

void Canvas::fill(Color c) {
    std::fill(px_.begin(), px_.end(), c);
}

void Canvas::rect(int x, int y, int w, int h, Color c) {
    // Clipping the loop bounds first is what makes the direct array access valid; a zero or
    // negative size draws nothing.
    for (int yy = std::max(0, y); yy < std::min(h_, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(w_, x + w); ++xx) px_[idx(xx, yy)] = c;
}

void Canvas::frame(int x, int y, int w, int h, Color c) {
    // The far edges are at x + w - 1 and y + h - 1, so the frame lies inside its w × h area.
    // Corners are painted twice, which is harmless because set() overwrites.
    hline(x, x + w - 1, y, c);
    hline(x, x + w - 1, y + h - 1, c);
    vline(x, y, y + h - 1, c);
    vline(x + w - 1, y, y + h - 1, c);
}

void Canvas::hline(int x0, int x1, int y, Color c) {
    if (x0 > x1) std::swap(x0, x1);
    for (int x = x0; x <= x1; ++x) set(x, y, c);
}

void Canvas::vline(int x, int y0, int y1, Color c) {
    if (y0 > y1) std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y) set(x, y, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, Color c) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Bresenham's line: err tracks the drift from the ideal line in whole numbers, and both ends
    // are painted. From (0, 0) to (3, 1), err starts at 3 - 1 = 2 and the pixels are (0, 0), (1,
    // 0), (2, 1) and (3, 1).
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use this saved value, since err may change in the first one. When both pass,
        // the step is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::thickLine(double x0, double y0, double x1, double y1, double radius, Color c) {
    const int minX = static_cast<int>(std::floor(std::min(x0, x1) - radius - 1));
    const int maxX = static_cast<int>(std::ceil(std::max(x0, x1) + radius + 1));
    const int minY = static_cast<int>(std::floor(std::min(y0, y1) - radius - 1));
    const int maxY = static_cast<int>(std::ceil(std::max(y0, y1) + radius + 1));
    const double vx = x1 - x0, vy = y1 - y0;
    const double len2 = vx * vx + vy * vy;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // t is the position along the segment of the point nearest to the pixel centre.
            // Clamping it to 0..1 gives round ends, and a segment of zero length uses t = 0 and
            // becomes a disc.
            double t = len2 > 0 ? ((px - x0) * vx + (py - y0) * vy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double qx = x0 + vx * t - px, qy = y0 + vy * t - py;
            if (qx * qx + qy * qy <= radius * radius) set(x, y, c);
        }
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, Color c) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            // Dividing by the radii turns the ellipse into a unit circle, which is why zero radii
            // are turned away above. For centre (2, 2) and radii 2, pixel (1, 0) gives 0.0625 +
            // 0.5625 and is painted, while (0, 0) gives 1.125 and is not.
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) set(x, y, c);
        }
}

void Canvas::ring(double cx, double cy, double rOuter, double rInner, Color c) {
    for (int y = static_cast<int>(std::floor(cy - rOuter)); y <= static_cast<int>(std::ceil(cy + rOuter));
         ++y)
        for (int x = static_cast<int>(std::floor(cx - rOuter)); x <= static_cast<int>(std::ceil(cx + rOuter));
             ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d2 = dx * dx + dy * dy;
            // Comparing squares avoids a root; pixel centres exactly on either radius are painted.
            if (d2 <= rOuter * rOuter && d2 >= rInner * rInner) set(x, y, c);
        }
}

void Canvas::polygon(const std::vector<PointF>& pts, Color c) {
    if (pts.size() < 3) return;
    double minY = pts[0].y, maxY = pts[0].y, minX = pts[0].x, maxX = pts[0].x;
    for (const auto& p : pts) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y)
        for (int x = static_cast<int>(std::floor(minX)); x <= static_cast<int>(std::ceil(maxX)); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            bool inside = false;
            // j trails i by one and starts at the last point, so the outline closes itself and the
            // first point need not be repeated.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const auto& a = pts[i];
                const auto& b = pts[j];
                // Even-odd rule: each edge crossed to the right of the pixel centre flips the
                // state, so areas enclosed twice stay empty. The first test also rules out level
                // edges, for which the division would be by zero.
                if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            if (inside) set(x, y, c);
        }
}

void Canvas::roundRect(int x, int y, int w, int h, int r, Color c) {
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            // cx and cy count how far a pixel reaches into a corner zone, 0 meaning outside it.
            // Only pixels with both above 0 can be cut: with r = 2 the outermost one has 1.5² +
            // 1.5² = 4.5 > 4 and is dropped, its neighbour has 2.5 and stays.
            const int cx = xx < r ? r - xx : (xx >= w - r ? xx - (w - r - 1) : 0);
            const int cy = yy < r ? r - yy : (yy >= h - r ? yy - (h - r - 1) : 0);
            if (cx > 0 && cy > 0) {
                const double dx = cx - 0.5, dy = cy - 0.5;
                if (dx * dx + dy * dy > r * r) continue;
            }
            set(x + xx, y + yy, c);
        }
}

void Canvas::blit(const Canvas& src, int x, int y) {
    for (int yy = 0; yy < src.h_; ++yy)
        for (int xx = 0; xx < src.w_; ++xx) {
            const Color c = src.px_[src.idx(xx, yy)];
            if (c.a) put(x + xx, y + yy, c);
        }
}

void Canvas::blitReplace(const Canvas& src, int x, int y) {
    for (int yy = 0; yy < src.h_; ++yy)
        for (int xx = 0; xx < src.w_; ++xx) {
            const Color c = src.px_[src.idx(xx, yy)];
            if (c.a) set(x + xx, y + yy, c);
        }
}

void Canvas::blitTinted(const Canvas& src, int x, int y, Color tint) {
    for (int yy = 0; yy < src.h_; ++yy)
        for (int xx = 0; xx < src.w_; ++xx) {
            const Color c = src.px_[src.idx(xx, yy)];
            // The source supplies only its coverage, the tint its colour. The alphas multiply: 128
            // and 128 give 128 * 128 / 255 = 64.
            if (c.a) put(x + xx, y + yy, Color{tint.r, tint.g, tint.b, c.a * tint.a / 255});
        }
}

Canvas Canvas::flippedH() const {
    Canvas out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.px_[out.idx(w_ - 1 - x, y)] = px_[idx(x, y)];
    return out;
}

Canvas Canvas::flippedV() const {
    Canvas out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.px_[out.idx(x, h_ - 1 - y)] = px_[idx(x, y)];
    return out;
}

Canvas Canvas::scaled(int k) const {
    if (k == 1) return *this;
    Canvas out(w_ * k, h_ * k);
    // Integer division maps each k × k block to one source pixel, so edges stay sharp; k must be
    // at least 1.
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x) out.px_[out.idx(x, y)] = px_[idx(x / k, y / k)];
    return out;
}

Canvas Canvas::cropped(const Rect& r) const {
    Canvas out(r.w, r.h);
    // at() yields a clear pixel outside the source, so a rectangle reaching past the edge pads the
    // result instead of failing.
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) out.set(x, y, at(r.x + x, r.y + y));
    return out;
}

Rect Canvas::opaqueBounds() const {
    int minX = w_, minY = h_, maxX = -1, maxY = -1;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (px_[idx(x, y)].a) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // maxX is still -1 when no pixel was opaque, and the empty rectangle tells callers so.
    // Otherwise the bounds are inclusive, hence the + 1: columns 2 to 4 are 3 wide.
    if (maxX < 0) return {};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

void Canvas::outline(Color c, bool diagonal) {
    // Pixels are marked first and painted afterwards; painting at once would make new outline
    // pixels count as opaque and spread the ring. It cannot grow past the canvas, so art needs a
    // clear margin.
    std::vector<char> mark(px_.size(), 0);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (px_[idx(x, y)].a) continue;
            bool near = opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1);
            if (!near && diagonal)
                near = opaque(x - 1, y - 1) || opaque(x + 1, y - 1) || opaque(x - 1, y + 1) ||
                       opaque(x + 1, y + 1);
            mark[idx(x, y)] = near;
        }
    for (size_t i = 0; i < px_.size(); ++i)
        if (mark[i]) px_[i] = c;
}

void Canvas::map(const std::function<Color(int, int, Color)>& fn) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) px_[idx(x, y)] = fn(x, y, px_[idx(x, y)]);
}

void Canvas::recolor(Color from, Color to) {
    // The match is exact and includes alpha, so a half-transparent pixel of the same hue is left
    // alone.
    for (auto& p : px_)
        if (p == from) p = to;
}

int Canvas::countColor(Color c) const {
    return static_cast<int>(std::count(px_.begin(), px_.end(), c));
}

}  // namespace assetgen
