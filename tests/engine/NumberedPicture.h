#pragma once

#include <cstdint>
#include <vector>

// A picture whose texel (x, y) has red x and green y, opaque: what lands on a pixel says
// where it came from.
struct Numbered {
    int w, h;
    std::vector<uint8_t> pixels;
    Numbered(int w_, int h_) : w(w_), h(h_), pixels(size_t(w_) * size_t(h_) * 4) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &pixels[size_t(y * w + x) * 4];
                p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 0, p[3] = 255;
            }
    }
};
