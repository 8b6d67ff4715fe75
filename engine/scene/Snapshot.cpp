/*
 * Draws a node tree into an offscreen renderer of the image's size, reads the pixels back and
 * blends them over the stored image. Repeated render calls therefore build up layers, and
 * saveToFile writes the result. If the renderer cannot be made or the read-back size differs, the
 * image stays as it was.
 */
#include "engine/scene/Snapshot.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/render/PngFile.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

Snapshot::Snapshot(int width, int height)
    : _w(std::max(0, width)), _h(std::max(0, height)), _rgba(size_t(_w) * size_t(_h) * 4, 0) {}

void Snapshot::render(Node& root) {
    if (_w == 0 || _h == 0) return;
    auto renderer = SdlRenderer::createOffscreen(_w, _h, Size(float(_w), float(_h)));
    if (!renderer) return;
    renderer->beginFrame({0, 0, 0, 0});
    root.visit(*renderer, AffineTransform::identity());
    renderer->endFrame();
    int w = 0, h = 0;
    const std::vector<uint8_t> drawn = renderer->readPixels(w, h);
    if (w != _w || h != _h) return;

    // Blending onto transparent black leaves premultiplied colour behind; lay it over what
    // the snapshot holds and store plain (unpremultiplied) colour, as PNG expects.
    for (size_t i = 0; i < drawn.size(); i += 4) {
        const float sa = drawn[i + 3] / 255.0f;
        // Skipping untouched pixels also keeps alpha above zero for the division below.
        if (sa == 0) continue;
        const float keep = _rgba[i + 3] / 255.0f * (1 - sa);  // what shows of the old pixel
        const float alpha = sa + keep;
        for (int c = 0; c < 3; ++c) {
            // Drawn (128, 0, 0, 128) over opaque blue gives keep = 127/255 and alpha = 1, so (128,
            // 0, 127, 255) is stored.
            const float premultiplied = drawn[i + c] / 255.0f + _rgba[i + c] / 255.0f * keep;
            _rgba[i + c] = uint8_t(std::lround(std::min(1.0f, premultiplied / alpha) * 255));
        }
        _rgba[i + 3] = uint8_t(std::lround(alpha * 255));
    }
}

bool Snapshot::saveToFile(const std::filesystem::path& file,
                          const std::function<void(bool ok, const std::filesystem::path&)>& done) {
    const bool ok = writePngFile(file, _rgba.data(), _w, _h);
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(file, ec);
    // If no absolute path can be formed, the callback gets the path as it was passed in.
    if (ec) full = file;
    if (done) done(ok, full);
    return ok;
}

}  // namespace engine
