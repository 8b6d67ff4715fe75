#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

// Renders a node tree that need not be on screen into an RGBA image of the given size in
// design units (one pixel per unit, origin bottom-left), with a transparent background.
class Snapshot {
public:
    Snapshot(int width, int height);

    int width() const { return _w; }
    int height() const { return _h; }
    // Draws `root` (with its own transform) over what is there.
    void render(Node& root);
    // RGBA8, top row first.
    const std::vector<uint8_t>& pixels() const { return _rgba; }

    // Writes a PNG with alpha; the callback runs after the write with the path and success.
    bool saveToFile(const std::filesystem::path& file,
                    const std::function<void(bool ok, const std::filesystem::path&)>& done = {});

private:
    int _w, _h;
    std::vector<uint8_t> _rgba;
};

}  // namespace engine
