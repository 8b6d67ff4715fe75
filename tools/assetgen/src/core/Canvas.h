#pragma once

#include <functional>
#include <vector>

#include "Color.h"

namespace assetgen {

struct PointF {
    double x = 0, y = 0;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// An RGBA picture with y pointing down (row 0 is the top row, as in the PNG file).
class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h, Color fill = kClear);

    int width() const { return w_; }
    int height() const { return h_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    const std::vector<Color>& pixels() const { return px_; }

    Color at(int x, int y) const { return contains(x, y) ? px_[idx(x, y)] : kClear; }
    bool opaque(int x, int y) const { return at(x, y).a != 0; }
    void set(int x, int y, Color c) {
        if (contains(x, y)) px_[idx(x, y)] = c;
    }
    // Alpha-over one pixel.
    void put(int x, int y, Color c) {
        if (contains(x, y)) px_[idx(x, y)] = over(px_[idx(x, y)], c);
    }

    void fill(Color c);
    void rect(int x, int y, int w, int h, Color c);
    void frame(int x, int y, int w, int h, Color c);
    void hline(int x0, int x1, int y, Color c);
    void vline(int x, int y0, int y1, Color c);
    void line(int x0, int y0, int x1, int y1, Color c);
    void thickLine(double x0, double y0, double x1, double y1, double radius, Color c);
    void ellipse(double cx, double cy, double rx, double ry, Color c);
    void disc(double cx, double cy, double r, Color c) { ellipse(cx, cy, r, r, c); }
    void ring(double cx, double cy, double rOuter, double rInner, Color c);
    void polygon(const std::vector<PointF>& pts, Color c);
    // Rounded rectangle with corner radius r (in pixels).
    void roundRect(int x, int y, int w, int h, int r, Color c);

    void blit(const Canvas& src, int x, int y);         // alpha over
    void blitReplace(const Canvas& src, int x, int y);  // copies opaque pixels as they are
    void blitTinted(const Canvas& src, int x, int y, Color tint);

    Canvas flippedH() const;
    Canvas flippedV() const;
    Canvas scaled(int k) const;
    Canvas cropped(const Rect& r) const;
    Rect opaqueBounds() const;

    // Adds a ring of colour c on transparent pixels next to opaque ones.
    void outline(Color c, bool diagonal = false);
    void map(const std::function<Color(int x, int y, Color)>& fn);
    void recolor(Color from, Color to);
    int countColor(Color c) const;

private:
    int idx(int x, int y) const { return y * w_ + x; }
    int w_ = 0, h_ = 0;
    std::vector<Color> px_;
};

}  // namespace assetgen
