/*
 * Draws the running scene into an offscreen renderer and writes the picture as a PNG. The renderer
 * is created by the first save and reused until the pixel size or the design size changes.
 */
#include "host/headless/ScreenCapture.h"

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace host {

ScreenCapture::ScreenCapture() = default;
ScreenCapture::~ScreenCapture() = default;

bool ScreenCapture::save(engine::Stage& stage, const std::filesystem::path& file) {
    const engine::Size pixels = stage.screenPixels();
    const engine::Size design = stage.getVisibleSize();
    // Keep the renderer (and its device copies of textures) while the screen stays the same.
    if (!_renderer || !(pixels == _pixels) || !(design == _design)) {
        _renderer = engine::SdlRenderer::createOffscreen(int(pixels.width), int(pixels.height), design);
        _pixels = pixels;
        _design = design;
    }
    // A failed creation leaves the pointer null, so the next save tries again even at the same
    // size.
    if (!_renderer) {
        engine::logError("Screenshot: no offscreen renderer");
        return false;
    }
    _renderer->beginFrame({0, 0, 0, 255});
    if (engine::Scene* scene = stage.getRunningScene())
        scene->visit(*_renderer, engine::AffineTransform::identity());
    _renderer->endFrame();
    return _renderer->savePng(file);
}

}  // namespace host
