#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/PngFile.h"

namespace engine {

// RGBA8 pixels held in memory; renderers make their own device copies on demand.
class Texture {
public:
    Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {});
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    // Null on failure (logged). The texture is named `name`, or the path when that is empty.
    static Ref<Texture> fromPngFile(const std::string& path, std::string name = {});
    // The pixels of a picture read elsewhere (see readPngFile), which must have succeeded.
    static Ref<Texture> fromDecoded(DecodedPicture picture, std::string name);

    int width() const { return _w; }
    int height() const { return _h; }
    Size size() const { return {float(_w), float(_h)}; }
    const std::vector<uint8_t>& pixels() const { return _rgba; }
    const std::string& name() const { return _name; }

    // Pixel art samples nearest-neighbour; everything else linearly.
    void setAliased(bool aliased) {
        _aliased = aliased;
        ++_version;
    }
    bool isAliased() const { return _aliased; }

    // Bumped whenever the device copy must be remade.
    unsigned version() const { return _version; }

    // Expires when this texture is destroyed. Renderers hold it weakly next to their device
    // copy, so a copy whose texture is gone is dropped, never reused for a newcomer at the
    // same address.
    std::weak_ptr<const void> lifetime() const { return _lifetime; }

private:
    int _w = 0, _h = 0;
    std::vector<uint8_t> _rgba;
    std::string _name;
    bool _aliased = false;
    unsigned _version = 0;
    std::shared_ptr<const void> _lifetime = std::make_shared<char>(0);
};

}  // namespace engine
