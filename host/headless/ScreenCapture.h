#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/SdlRenderer.h"

namespace engine {
class Stage;
}

namespace host {

// Draws the stage's current frame offscreen at its screen size and saves it as a PNG. The
// stage itself keeps no renderer, so runs without screenshots never draw.
class ScreenCapture {
public:
    ScreenCapture();
    ~ScreenCapture();
    bool save(engine::Stage& stage, const std::filesystem::path& file);

private:
    std::unique_ptr<engine::SdlRenderer> _renderer;
    engine::Size _pixels, _design;
};

}  // namespace host
