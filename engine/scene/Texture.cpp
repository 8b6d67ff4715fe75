/*
 * Builds textures from raw RGBA bytes or a PNG file. Both static functions end in the constructor,
 * which checks the size against the pixels.
 */
#include "engine/scene/Texture.h"

#include "engine/base/Log.h"

namespace engine {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : _w(width), _h(height), _rgba(std::move(rgba)), _name(std::move(name)) {
    // Four bytes per pixel: 2 x 3 needs 24. Widening before multiplying avoids int overflow. A
    // mismatch becomes an empty 0 x 0 texture, so width and height agree with the buffer.
    if (_w <= 0 || _h <= 0 || _rgba.size() != size_t(_w) * size_t(_h) * 4) {
        if (_w != 0 || _h != 0 || !_rgba.empty())
            logError(format("Texture %s: %d x %d does not match %zu bytes of pixels", _name.c_str(), _w, _h,
                            _rgba.size()));
        _w = _h = 0;
        _rgba.clear();
    }
}

Ref<Texture> Texture::fromPngFile(const std::string& path, std::string name) {
    DecodedPicture picture = readPngFile(path);
    if (!picture.ok()) {
        logError(format("Cannot load picture %s: %s", path.c_str(), picture.error.c_str()));
        return nullptr;
    }
    return fromDecoded(std::move(picture), name.empty() ? path : std::move(name));
}

Ref<Texture> Texture::fromDecoded(DecodedPicture picture, std::string name) {
    return make<Texture>(picture.width, picture.height, std::move(picture.rgba), std::move(name));
}

}  // namespace engine
